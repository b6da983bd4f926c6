// ParseCommandLine over arbitrary parameter lists (the input split at NUL
// bytes): it never ends the run, writes one "." per parameter, keeps every
// field within its capacity, and asks for help whenever a parameter does.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "run/run_options.h"
#include "support/address.h"
#include "support/text.h"

namespace {

constexpr std::size_t kMaxParameters = 64;

std::vector<std::string> ParametersOf(std::string_view input) {
  std::vector<std::string> parameters;
  while (!input.empty() && parameters.size() < kMaxParameters) {
    std::size_t end = input.find('\0');
    parameters.emplace_back(input.substr(0, end));
    if (end == std::string_view::npos) break;
    input.remove_prefix(end + 1);
  }
  return parameters;
}

bool AsksForHelp(const std::string& parameter) {
  std::string p = tolm::Cut(parameter, tolm::kParameterCapacity);
  return p.find('?') != std::string::npos || p.empty() || p[0] != '/';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tolm::fuzz::Quiet();
  // /N parses into the work address, which would otherwise carry one
  // input's address parts into the next.
  tolm::WorkAddress() = tolm::NetAddress{};
  std::vector<std::string> parameters = ParametersOf(tolm::fuzz::AsText(data, size));

  tolm::RunOptions options;
  tolm::ParseCommandLine(parameters, options);

  const std::string& console = tolm::fuzz::ConsoleSink();
  FUZZ_CHECK(static_cast<std::size_t>(std::count(console.begin(), console.end(), '.')) ==
             parameters.size());
  FUZZ_CHECK(options.parameters == parameters);
  FUZZ_CHECK(options.output_name.size() <= tolm::kNameCapacity);
  FUZZ_CHECK(options.include_name.size() <= tolm::kNameCapacity);
  FUZZ_CHECK(options.group_list.size() <= tolm::kGroupListCapacity);
  FUZZ_CHECK(options.form_mask == tolm::kFormMask);
  FUZZ_CHECK((options.flags & 1024) == 0);
  FUZZ_CHECK(options.netmail_attr <= 63);
  if (std::any_of(parameters.begin(), parameters.end(), AsksForHelp)) {
    FUZZ_CHECK(options.Has(tolm::OptHelp));
  }
  if (options.Has(tolm::OptOutputName)) FUZZ_CHECK(!options.output_name.empty());
  if (options.Has(tolm::OptInclude)) FUZZ_CHECK(!options.include_name.empty());
  return 0;
}
