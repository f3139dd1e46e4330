/*
 * Activation, timed refreshes and direct calls all end in reload(), which compares the new JSON
 * record with the last one before converting it.
 */
#include "PanelView.h"

#include "JsonVariant.h"

PanelView::PanelView(Reader reader, QObject* parent)
    : QObject(parent), reader_(std::move(reader)), data_(QVariantMap{}) {}

void PanelView::setActive(bool active) {
    if (active == active_) {
        return;
    }
    active_ = active;
    Q_EMIT activeChanged();
    refresh();
}

void PanelView::refresh() {
    if (active_) {
        reload();
    }
}

void PanelView::reload() {
    nlohmann::json record;
    try {
        record = reader_ ? reader_() : nlohmann::json::object();
    } catch (const std::exception& e) {
        record = {{"error", e.what()}};
    }
    // Without read_, a first record of null would equal the untouched last_ and never be
    // announced.
    if (read_ && record == last_) {
        return;
    }
    read_ = true;
    last_ = std::move(record);
    data_ = toVariant(last_);
    Q_EMIT dataChanged();
}
