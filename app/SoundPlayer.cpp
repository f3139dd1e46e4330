/*
 * Sets up a fixed set of clips at construction and plays them by name, counting every cue of
 * positive volume even if no clip matches.
 */
#include "SoundPlayer.h"

#ifdef KELVORA_HAVE_MULTIMEDIA
#include <QSoundEffect>
#endif

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {
#ifdef KELVORA_HAVE_MULTIMEDIA
    for (const char* clip : {"click", "playerAttack", "monsterDead"}) {
        // Owned through the QObject parent; the map's raw pointers delete nothing.
        auto* effect = new QSoundEffect(this);
        effect->setSource(QUrl(QStringLiteral("qrc:/Kelvora/assets/sounds/%1.wav").arg(clip)));
        clips_[clip].push_back(effect);
    }
#endif
}

SoundPlayer::~SoundPlayer() = default;

// True once the constructor has filled the map, which does not prove that a clip has loaded.
bool SoundPlayer::available() const {
    return !clips_.empty();
}

void SoundPlayer::play(const kelvora::SoundCue& cue) {
    if (cue.volume <= 0) {
        return;
    }
    ++played_;
#ifdef KELVORA_HAVE_MULTIMEDIA
    const auto it = clips_.find(QString::fromStdString(cue.clip));
    if (it != clips_.end() && !it->second.empty()) {
        it->second.front()->setVolume(cue.volume);
        it->second.front()->play();
    }
#endif
}
