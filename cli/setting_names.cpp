#include "cli/setting_names.h"

namespace brenvola {

std::string ServerProblemText(const ServerProblem& problem) {
    const std::string n = std::to_string(problem.server);
    return problem.message + " (Serv" + n + ", Port" + n + ")";
}

} // namespace brenvola
