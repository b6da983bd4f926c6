// Ending the run: every end unwinds to main with its exit code, so that open
// files close, unfinished files are removed and the console is put back by
// one path.
#ifndef TOLM_SUPPORT_RUN_END_H_
#define TOLM_SUPPORT_RUN_END_H_

namespace tolm {

struct RunEnd {
  int exit_code;
};

[[noreturn]] inline void EndRun(int exit_code) { throw RunEnd{exit_code}; }

}  // namespace tolm

#endif  // TOLM_SUPPORT_RUN_END_H_
