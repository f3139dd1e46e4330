#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "shell/session/GameSession.h"

namespace kelvora {

// One cloud-save operation from the command line, against the service the
// build settings name.
struct SimCloudRequest {
    std::optional<std::string> link;  // "" links a new account; else the code
    bool linkCode = false;
    bool upload = false;
    bool list = false;
    std::optional<int64_t> restore;
};

// Runs it and prints what it did (the view as JSON on `out`, the outcome in
// words on `err`). 0 when it was done; 1 when it failed, the local save
// untouched.
int RunSimCloud(GameSession& session, const SimCloudRequest& request, std::ostream& out,
                std::ostream& err);

}  // namespace kelvora
