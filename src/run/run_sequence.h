// The program from start to end.
#ifndef TOLM_RUN_RUN_SEQUENCE_H_
#define TOLM_RUN_RUN_SEQUENCE_H_

#include <string>
#include <vector>

namespace tolm {

// Runs the whole program over its parameters; the exit code.
int RunProgram(const std::vector<std::string>& parameters);

// The banner's title line.
std::string Title();

}  // namespace tolm

#endif  // TOLM_RUN_RUN_SEQUENCE_H_
