#pragma once

#include <QVariant>
#include <nlohmann/json.hpp>

// A panel's view record as QML reads it (maps, lists, strings, numbers).
QVariant toVariant(const nlohmann::json& value);
