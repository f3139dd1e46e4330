import QtQuick
import Kelvora
import QtQuick.Window

// A portrait phone screen 540 wide that scales with the window; a taller
// phone gives the stage more height. A screen as wide as a tablet gets a
// wider, 1200-high layout that fills it (the fight screen puts its log
// beside the stage).
Window {
    id: window
    width: 540
    height: 960
    visible: true
    color: "#0b0a14"
    title: "Kelvora"
    // A desktop window closes from the keyboard too; the final save follows.
    Shortcut { sequences: [StandardKey.Close, StandardKey.Quit]; onActivated: window.close() }

    Item {
        id: stage
        readonly property real aspect: window.width / Math.max(1, window.height)
        readonly property bool wide: aspect >= 0.65
        width: wide ? Math.max(540, Math.round(1200 * aspect)) : 540
        height: wide ? 1200 : Math.max(960, Math.round(540 / Math.max(0.01, aspect)))
        anchors.centerIn: parent
        scale: Math.min(window.width / 540, window.height / height)
        clip: true

        // Under every screen, from the start screen's first frame.
        GlyphWarmer {}
        Loader {
            anchors.fill: parent
            sourceComponent: Game.start.state === GameStart.Main ? mainScreen
                           : Game.start.state === GameStart.Error ? errorScreen : startScreen
        }

        Component { id: startScreen; StartScreen {} }
        Component { id: errorScreen; ErrorScreen {} }
        Component {
            id: mainScreen
            Item {
                FightScreen { id: fightScreen; anchors.fill: parent }
                BagPanel {}
                AttributePanel {}
                FunctionTab {}
                ShopPanel {}
                CodexPanel {}
                AchievementPanel {}
                ArtifactPanel {}
                CampaignPanel {}
                DailyDungeonPanel {}
                DungeonFightScreen {}
                SignPanel {}
                AdsPanel {}
                GiftCodePanel {}
                OfflineSummary {}
                WelcomeBack {}
                SettingsPanel {}
                AboutDialog {}
                SaveCodePanel {}
                ProfilePanel {}
                NickNameDialog {}
                SaveNotice {}
                StartNotices {}
                ConfirmCard {}
                FloatLayer { anchors.fill: parent; fighters: fightScreen }
                FloatLayer { anchors.fill: parent; fighters: fightScreen; tips: true }
                TutorialOverlay { anchors.fill: parent; fightScreen: fightScreen }
            }
        }
    }
}
