import QtQuick
import Kelvora
import QtQuick.Window

// A portrait phone screen of 540 × 960 that scales with the window.
Window {
    id: window
    width: 540
    height: 960
    visible: true
    color: "#0b0a14"
    title: "Kelvora"

    Item {
        id: stage
        width: 540
        height: 960
        anchors.centerIn: parent
        scale: Math.min(window.width / 540, window.height / 960)
        clip: true

        Loader {
            anchors.fill: parent
            sourceComponent: game.state === "main" ? mainScreen
                           : game.state === "error" ? errorScreen : startScreen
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
                SettingsPanel {}
                AboutDialog {}
                ProfilePanel {}
                NickNameDialog {}
                FloatLayer { anchors.fill: parent; fighters: fightScreen }
                FloatLayer { anchors.fill: parent; fighters: fightScreen; tips: true }
                TutorialOverlay { anchors.fill: parent; fightScreen: fightScreen }
            }
        }
    }
}
