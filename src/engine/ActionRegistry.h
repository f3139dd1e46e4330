#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kelvora {

// A malformed or unknown console command.
class ActionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

using ActionArgs = std::vector<std::string>;

// Every player action and every panel's texts under one name
// ("Maps.nextNanDu", "Fight"), so the app, the QA console and the tests all
// call the same thing.
class ActionRegistry {
  public:
    using Action = std::function<void(const ActionArgs&)>;
    using PanelView = std::function<nlohmann::json()>;
    // A long list read by position, so a window draws only the rows it shows
    // (a bag of 500 pieces) instead of the whole list every refresh.
    struct ListSource {
        std::function<int32_t()> count;
        std::function<nlohmann::json(int32_t)> row;
        // The keys every row has, for a host that binds each on its own (a
        // window's cell) rather than the whole row; empty when rows differ.
        std::vector<std::string> columns = {};
    };
    // The keys of a row, as the `columns` of a list whose rows all have them.
    static std::vector<std::string> columnsOf(const nlohmann::json& row);

    void add(std::string name, Action action);
    void addPanel(std::string name, PanelView view);
    void addList(std::string name, ListSource source);
    // Runs `listener` every time the named action is pressed, just before the
    // action itself (a button's click sound). The action may be added later.
    void addListener(const std::string& name, std::function<void()> listener);
    void press(const std::string& name, const ActionArgs& args) const;
    nlohmann::json panel(const std::string& name) const;
    // Rows of a list; a position outside 0 … count-1 is an ActionError.
    int32_t listCount(const std::string& name) const;
    nlohmann::json listRow(const std::string& name, int32_t index) const;
    const std::vector<std::string>& listColumns(const std::string& name) const;
    // Rewrites every panel view and list row on its way out (a device's
    // display preference); none leaves them as the game made them.
    using ViewFilter = std::function<void(nlohmann::json&)>;
    void setViewFilter(ViewFilter filter) { viewFilter_ = std::move(filter); }
    // A text shown outside the panels (a floating number) as they show theirs.
    std::string filterText(std::string text) const;
    bool hasList(const std::string& name) const { return lists_.contains(name); }
    bool hasPanel(const std::string& name) const { return panels_.contains(name); }
    bool hasAction(const std::string& name) const { return actions_.contains(name); }
    std::vector<std::string> actionNames() const;
    std::vector<std::string> panelNames() const;
    std::vector<std::string> listNames() const;

    // Argument readers that throw ActionError naming the problem.
    static int argInt(const ActionArgs& args, size_t index);
    static float argFloat(const ActionArgs& args, size_t index);
    static const std::string& argString(const ActionArgs& args, size_t index);

  private:
    std::map<std::string, Action> actions_;
    std::map<std::string, PanelView> panels_;
    std::map<std::string, ListSource> lists_;
    std::map<std::string, std::vector<std::function<void()>>> listeners_;
    ViewFilter viewFilter_;
};

}  // namespace kelvora
