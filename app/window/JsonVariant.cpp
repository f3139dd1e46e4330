/*
 * Converts a JSON value to the matching Qt value, calling itself for the items of objects and
 * arrays, so the depth of the calls follows the nesting of the data.
 */
#include "JsonVariant.h"

#include <QVariantList>
#include <QVariantMap>

QVariant toVariant(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::object: {
            QVariantMap map;
            for (const auto& [key, item] : value.items()) {
                // QVariantMap sorts by key, so QML sees the fields in key order.
                map.insert(QString::fromStdString(key), toVariant(item));
            }
            return map;
        }
        case nlohmann::json::value_t::array: {
            QVariantList list;
            list.reserve(static_cast<qsizetype>(value.size()));
            for (const auto& item : value) {
                list.append(toVariant(item));
            }
            return list;
        }
        case nlohmann::json::value_t::string:
            return QString::fromStdString(value.get<std::string>());
        case nlohmann::json::value_t::boolean:
            return value.get<bool>();
        case nlohmann::json::value_t::number_integer:
            return static_cast<qlonglong>(value.get<int64_t>());
        // Kept apart from the signed case: a value above the int64_t maximum would turn negative
        // there.
        case nlohmann::json::value_t::number_unsigned:
            return static_cast<qulonglong>(value.get<uint64_t>());
        case nlohmann::json::value_t::number_float:
            return value.get<double>();
        // Null, and the kinds without a case above, become an invalid QVariant, which QML reads as
        // undefined.
        default:
            return {};
    }
}
