/*
 * Searches an item tree depth first, testing a parent before its children and stopping at the
 * first match by object name.
 */
#include "ShownItems.h"

QQuickItem* firstShown(QQuickItem* root, const QString& name, const QQuickItem* skip) {
    if (root == nullptr || root == skip || !root->isVisible()) {
        return nullptr;
    }
    if (root->objectName() == name) {
        return root;
    }
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = firstShown(child, name, skip)) {
            return found;
        }
    }
    return nullptr;
}
