#include "panels/itemsRichText.h"

#include "feedback/panels/RichText.h"

namespace {

// Survives the converter's escaping and stands for a line break meanwhile.
constexpr char16_t kBreak = u'\uE000';

}  // namespace

QString PanelRichText::html(const QString& text) const {
    QString marked = text;
    while (marked.endsWith(QLatin1Char('\n'))) {
        marked.chop(1);
    }
    marked.replace(QLatin1Char('\n'), QChar(kBreak));
    // Runs of blanks are spacing the texts mean ("+1  Up"); HTML would fold them.
    marked.replace(QStringLiteral("  "), QStringLiteral("\u00A0 "));
    // Panel texts carry colours and no sizes; 18 px is their usual label.
    QString out =
        QString::fromStdString(kelvora::RichTextToHtml(marked.toStdString(), 1.0F, 18.0F));
    out.replace(QChar(kBreak), QStringLiteral("<br/>"));
    return out;
}
