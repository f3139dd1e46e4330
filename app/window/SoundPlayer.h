#pragma once

#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "feedback/sound/SoundManager.h"

class QSoundEffect;

// Plays the game's sound cues from the bundled clips. A silent player (the
// offscreen runs, or a build without Qt Multimedia) only counts what it
// would have played, per clip, so the checks can read it.
class SoundPlayer : public QObject {
    Q_OBJECT
  public:
    explicit SoundPlayer(QObject* parent = nullptr);
    ~SoundPlayer() override;
    // Loads the clips on the first audible call.
    void setAudible(bool audible);
    void play(const kelvora::SoundCue& cue);
    int played() const { return played_; }
    int played(const QString& clip) const;
    bool available() const;

  private:
    std::map<QString, std::vector<QSoundEffect*>> clips_;
    std::map<QString, int> counts_;
    int played_ = 0;
    bool audible_ = false;
};
