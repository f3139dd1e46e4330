#include <gtest/gtest.h>

#include "feedback/panels/RichText.h"

namespace kelvora {
namespace {

TEST(RichText, GameTagsBecomeLabelMarkup) {
    struct Case {
        const char* line;
        const char* html;
    };
    const Case cases[] = {
        {"08:00:01 <color=brown>勇者</color>攻击,造成<color=red>12</color>点伤害\n",
         "08:00:01 <font color=\"brown\">勇者</font>攻击,造成<font color=\"red\">12</font>点伤害"},
        {"<color=red><size=50>Miss</size></color>",
         "<font color=\"red\"><span style=\"font-size:25px\">Miss</span></font>"},
        {"<color=#75FF00><size=35>该层已通过</size></color>",
         "<font color=\"#75FF00\"><span style=\"font-size:18px\">该层已通过</span></font>"},
        // Names are text: markup in them is shown, not obeyed.
        {"<b>x</b> a<b & \"c\"", "<b>x</b> a&lt;b &amp; &quot;c&quot;"},
        {"<color=red\" onclick=\"x>bad</color>",
         "&lt;color=red&quot; onclick=&quot;x&gt;bad&lt;/color&gt;"},
        {"<size=abc>x<size=50>y", "&lt;size=abc&gt;x<span style=\"font-size:25px\">y</span>"},
        {"</size>", "&lt;/size&gt;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(RichTextToHtml(c.line, 0.5F), c.html);
    }
}

}  // namespace
}  // namespace kelvora
