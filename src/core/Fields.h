#pragma once

#include <string_view>
#include <tuple>
#include <type_traits>

namespace kelvora {

// One named member of a record. Every record lists its fields once, in the
// stored order; the save codec, the table loader and the JSON views all walk
// that one list.
template <class Record, class Member>
struct Field {
    std::string_view name;
    Member Record::*member;
};

template <class Record, class Member>
constexpr Field<Record, Member> field(std::string_view name, Member Record::*member) {
    return {name, member};
}

template <class T>
concept HasFields = requires {
    T::fields();
};

// Calls fn(name, member) for each field of a record, in declaration order.
template <class T, class Fn>
requires HasFields<std::remove_cvref_t<T>>
void forEachField(T& record, Fn&& fn) {
    std::apply([&](const auto&... f) { (fn(f.name, record.*(f.member)), ...); },
               std::remove_cvref_t<T>::fields());
}

template <class T>
constexpr size_t fieldCount() {
    return std::tuple_size_v<decltype(T::fields())>;
}

}  // namespace kelvora
