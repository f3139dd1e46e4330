import QtQuick
import Kelvora

// A line whose last number counts up from 0 when it is shown, then reads as
// the game wrote it ("获得经验值:1.234万" counts through its own digits).
Text {
    id: countUp
    property string finalText
    // Seconds of the count; none while the battery saver is on.
    property real duration: Game.clock.batterySaver ? 0 : 0.9
    property real t: 1
    readonly property var match_: /(\d+)(\.(\d+))?(?!.*\d)/.exec(finalText)
    text: {
        if (t >= 1 || !match_)
            return finalText
        var decimals = match_[3] !== undefined ? match_[3].length : 0
        var target = parseFloat(match_[0])
        var shown = (Math.floor(target * t * Math.pow(10, decimals)) / Math.pow(10, decimals)).toFixed(decimals)
        return finalText.substring(0, match_.index) + shown + finalText.substring(match_.index + match_[0].length)
    }
    function play() {
        count.stop()
        if (duration <= 0) {
            t = 1
            return
        }
        t = 0
        count.start()
    }
    NumberAnimation {
        id: count
        target: countUp; property: "t"
        from: 0; to: 1
        duration: countUp.duration * 1000
        easing.type: Easing.OutCubic
    }
}
