/*
 * Declares the factory OpenStore uses for sqlite: addresses, passing the file without its prefix.
 */
#pragma once

#include <memory>
#include <string>

#include "Store.h"

namespace kelvora::server {

std::unique_ptr<Store> OpenSqliteStore(const std::string& file);

}  // namespace kelvora::server
