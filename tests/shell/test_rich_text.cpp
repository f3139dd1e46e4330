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
         "<font color=\"red\"><font size=\"6\">Miss</font></font>"},
        // Sizes are the nearest step by ratio: 17.5 px on a 14 px label is ×1.25.
        {"<color=#75FF00><size=35>该层已通过</size></color>",
         "<font color=\"#75FF00\"><font size=\"4\">该层已通过</font></font>"},
        {"<size=28>a</size><size=200>b</size><size=1>c</size>",
         "<font size=\"3\">a</font><font size=\"7\">b</font><font size=\"1\">c</font>"},
        // Names are text: markup in them is shown, not obeyed.
        {"<b>x</b> a<b & \"c\"", "<b>x</b> a&lt;b &amp; &quot;c&quot;"},
        {"<color=red\" onclick=\"x>bad</color>",
         "&lt;color=red&quot; onclick=&quot;x&gt;bad&lt;/color&gt;"},
        {"<size=abc>x<size=50>y", "&lt;size=abc&gt;x<font size=\"6\">y</font>"},
        {"</size>", "&lt;/size&gt;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(RichTextToHtml(c.line, 0.5F, 14.0F), c.html);
    }
}

}  // namespace
}  // namespace kelvora
