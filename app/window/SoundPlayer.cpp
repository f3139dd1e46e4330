/*
 * Counts each cue of positive volume, then plays it if the player is audible and holds a clip of
 * that name. Clips are loaded by setAudible(true); until then play() only counts.
 */
#include "SoundPlayer.h"

#ifdef KELVORA_HAVE_MULTIMEDIA
#include <QSoundEffect>
#endif

SoundPlayer::SoundPlayer(QObject* parent) : QObject(parent) {}

SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::setAudible(bool audible) {
    audible_ = audible;
#ifdef KELVORA_HAVE_MULTIMEDIA
    // Muting keeps the loaded clips, so turning sound on again does not load them twice.
    if (audible_ && clips_.empty()) {
        for (const char* clip : {"click", "playerAttack", "monsterDead"}) {
            auto* effect = new QSoundEffect(this);
            effect->setSource(QUrl(QStringLiteral("qrc:/Kelvora/assets/sounds/%1.wav").arg(clip)));
            clips_[clip].push_back(effect);
        }
    }
#endif
}

bool SoundPlayer::available() const {
    // Stays true while muted once clips are loaded.
    return !clips_.empty();
}

int SoundPlayer::played(const QString& clip) const {
    const auto it = counts_.find(clip);
    return it == counts_.end() ? 0 : it->second;
}

void SoundPlayer::play(const kelvora::SoundCue& cue) {
    if (cue.volume <= 0) {
        return;
    }
    ++played_;
    ++counts_[QString::fromStdString(cue.clip)];
    if (!audible_) {
        return;
    }
#ifdef KELVORA_HAVE_MULTIMEDIA
    const auto it = clips_.find(QString::fromStdString(cue.clip));
    if (it != clips_.end() && !it->second.empty()) {
        it->second.front()->setVolume(cue.volume);
        it->second.front()->play();
    }
#endif
}
