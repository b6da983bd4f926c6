// DBRIDGE.ADF: fixed records of 1779 bytes, one per message area, and the
// decoded form the area list is made from.
#ifndef TOLM_AREALIST_AREA_RECORD_H_
#define TOLM_AREALIST_AREA_RECORD_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tolm {

namespace adf {
inline constexpr std::size_t kRecordSize = 1779;
inline constexpr std::size_t kRecordsPerBlock = 30;
inline constexpr std::size_t kBlockSize = kRecordSize * kRecordsPerBlock;  // 53370

// Byte offsets of the fields within a record. A text field is a length byte
// and its characters; the capacity is the field's width less one.
inline constexpr std::size_t kStatus = 0;
inline constexpr std::size_t kName = 2, kNameCapacity = 16;
inline constexpr std::size_t kTag = 19, kTagCapacity = 56;
inline constexpr std::size_t kDescription = 76, kDescriptionCapacity = 40;
inline constexpr std::size_t kGroup = 117;
inline constexpr std::size_t kBaseType = 119;
inline constexpr std::size_t kKind = 169;
inline constexpr std::size_t kBoard = 170;
inline constexpr std::size_t kZone = 232;
inline constexpr std::size_t kNet = 234;
inline constexpr std::size_t kNode = 236;
inline constexpr std::size_t kSecurity = 257;
inline constexpr std::size_t kForwardTo = 316, kForwardToCapacity = 76;
inline constexpr std::size_t kForwardToWidth = kForwardToCapacity + 1;
inline constexpr std::size_t kForwardToCount = 19;

inline constexpr std::uint8_t kDefined = 1;
}  // namespace adf

struct AreaRecord {
  std::uint16_t record_number = 0;  // RecordNumber, from 1, skipped ones too
  std::uint8_t status = 0;          // Status
  std::string name;                 // Name, up to 16
  std::string tag;                  // Tag, up to 56
  std::string description;          // Description, up to 40
  char group = ' ';                 // Group, corrected to 32..122
  char base_type = 0;               // BaseType
  char kind = 0;                    // Kind
  std::int16_t board = 0;           // Board
  std::int16_t zone = 0, net = 0, node = 0;
  std::int16_t security = 0;                                 // Security
  std::array<std::string, adf::kForwardToCount> forward_to;  // entry k at [k - 1]
};

}  // namespace tolm

#endif  // TOLM_AREALIST_AREA_RECORD_H_
