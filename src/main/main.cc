/*
 * Hands the arguments, without the program name, to RunProgram and returns its result as the exit
 * code.
 */
#include <string>
#include <vector>

#include "run/run_sequence.h"

int main(int argc, char** argv) {
  return tolm::RunProgram(std::vector<std::string>(argv + 1, argv + argc));
}
