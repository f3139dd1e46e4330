#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <memory>
#include <string>

#include "Store.h"

namespace kelvora::server {

// `kelvora-server admin …`: the operator's commands, each one transaction
// on the store that `open` gives. Output goes to stdout.
void AddAdminCommands(CLI::App& admin, std::function<std::unique_ptr<Store>()> open);

// "2027-02-01" or "2027-02-01T12:00:00" (UTC, an optional trailing Z) as
// unix seconds; none when malformed.
std::optional<int64_t> ParseUtc(const std::string& text);

}  // namespace kelvora::server
