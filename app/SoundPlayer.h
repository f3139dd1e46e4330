#pragma once

#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "shell/sound/SoundManager.h"

class QSoundEffect;

// Plays the game's sound cues from the bundled clips, one player per
// source. Without Qt Multimedia the cues are only counted (tests read them).
class SoundPlayer : public QObject {
    Q_OBJECT
  public:
    explicit SoundPlayer(QObject* parent = nullptr);
    ~SoundPlayer() override;
    void play(const kelvora::SoundCue& cue);
    int played() const { return played_; }
    bool available() const;

  private:
    std::map<QString, std::vector<QSoundEffect*>> clips_;
    int played_ = 0;
};
