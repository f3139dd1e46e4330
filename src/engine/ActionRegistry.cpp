/*
 * Keeps four name-keyed maps of callbacks and turns lookups by name into calls. Registration
 * stores callbacks without running them; pressing an action or reading a panel or list runs them
 * at that moment, so the answer reflects the current state. Panel views and rows pass through the
 * optional filter before they leave. Unknown names, bad row positions and malformed arguments end
 * in ActionError.
 */
#include "engine/ActionRegistry.h"

#include <charconv>

namespace kelvora {

// Adding a name again replaces its earlier action; panels and lists behave the same, while
// listeners accumulate.
void ActionRegistry::add(std::string name, Action action) {
    actions_[std::move(name)] = std::move(action);
}

void ActionRegistry::addPanel(std::string name, PanelView view) {
    panels_[std::move(name)] = std::move(view);
}

void ActionRegistry::addList(std::string name, ListSource source) {
    lists_[std::move(name)] = std::move(source);
}

void ActionRegistry::addListener(const std::string& name, std::function<void()> listener) {
    listeners_[name].push_back(std::move(listener));
}

void ActionRegistry::press(const std::string& name, const ActionArgs& args) const {
    // The lookup comes first, so an unknown action triggers no listener, even if some are
    // registered for it.
    const auto it = actions_.find(name);
    if (it == actions_.end()) {
        throw ActionError("unknown action " + name);
    }
    if (const auto heard = listeners_.find(name); heard != listeners_.end()) {
        // Listeners run in the order they were added. One must not add another under the same name
        // while running, as growing the vector would invalidate this loop.
        for (const auto& listener : heard->second) {
            listener();
        }
    }
    it->second(args);
}

nlohmann::json ActionRegistry::panel(const std::string& name) const {
    const auto it = panels_.find(name);
    if (it == panels_.end()) {
        throw ActionError("unknown panel " + name);
    }
    nlohmann::json view = it->second();
    if (viewFilter_) {
        viewFilter_(view);
    }
    return view;
}

std::string ActionRegistry::filterText(std::string text) const {
    if (!viewFilter_) {
        return text;
    }
    // The filter works on JSON, so the text is wrapped as a JSON string; if the filter leaves
    // another type there, the result is empty.
    nlohmann::json view = std::move(text);
    viewFilter_(view);
    return view.is_string() ? view.get<std::string>() : std::string();
}

namespace {

const ActionRegistry::ListSource& findList(
    const std::map<std::string, ActionRegistry::ListSource>& lists, const std::string& name) {
    const auto it = lists.find(name);
    if (it == lists.end()) {
        throw ActionError("unknown list " + name);
    }
    return it->second;
}

}  // namespace

int32_t ActionRegistry::listCount(const std::string& name) const {
    return findList(lists_, name).count();
}

nlohmann::json ActionRegistry::listRow(const std::string& name, int32_t index) const {
    const ListSource& list = findList(lists_, name);
    // The count is asked anew on each call, because a list may have shrunk since the caller last
    // looked. With 5 rows, 4 is the last valid index; an empty list refuses them all.
    const int32_t count = list.count();
    if (index < 0 || index >= count) {
        throw ActionError("list " + name + " has no row " + std::to_string(index) + " (it has " +
                          std::to_string(count) + ")");
    }
    nlohmann::json row = list.row(index);
    if (viewFilter_) {
        viewFilter_(row);
    }
    return row;
}

const std::vector<std::string>& ActionRegistry::listColumns(const std::string& name) const {
    return findList(lists_, name).columns;
}

// For an object, keys come in the JSON library's sorted order, not the order they were set.
std::vector<std::string> ActionRegistry::columnsOf(const nlohmann::json& row) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : row.items()) {
        keys.push_back(key);
    }
    return keys;
}

// Names come out sorted, since the map is ordered by key.
std::vector<std::string> ActionRegistry::actionNames() const {
    std::vector<std::string> names;
    for (const auto& [name, _] : actions_) {
        names.push_back(name);
    }
    return names;
}

std::vector<std::string> ActionRegistry::panelNames() const {
    std::vector<std::string> names;
    for (const auto& [name, _] : panels_) {
        names.push_back(name);
    }
    return names;
}

std::vector<std::string> ActionRegistry::listNames() const {
    std::vector<std::string> names;
    for (const auto& [name, _] : lists_) {
        names.push_back(name);
    }
    return names;
}

const std::string& ActionRegistry::argString(const ActionArgs& args, size_t index) {
    if (index >= args.size()) {
        // Indexes count from 0, but messages count from 1: index 0 is reported as argument 1.
        throw ActionError("missing argument " + std::to_string(index + 1));
    }
    return args[index];
}

int ActionRegistry::argInt(const ActionArgs& args, size_t index) {
    const std::string& text = argString(args, index);
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12" passes, "12x" stops early and is refused. Empty text,
    // a leading space or plus sign, and values beyond int fail too.
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        throw ActionError("argument " + std::to_string(index + 1) + " \"" + text +
                          "\" is not a whole number");
    }
    return value;
}

float ActionRegistry::argFloat(const ActionArgs& args, size_t index) {
    const std::string& text = argString(args, index);
    float value = 0;
    // Parsing ignores the locale, so the decimal separator is always a point; "1e3" is accepted.
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        throw ActionError("argument " + std::to_string(index + 1) + " \"" + text +
                          "\" is not a number");
    }
    return value;
}

}  // namespace kelvora
