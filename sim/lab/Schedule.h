#pragma once

#include <string>

namespace kelvora::lab {

// Online and offline stretches that repeat: "1h/4h" plays an hour, then is
// away four. "always" never leaves.
struct Schedule {
    double onlineSeconds = 0;
    double offlineSeconds = 0;  // 0: always online
    std::string text = "always";
};

// "90s", "30m", "1.5h", "11h40m", "2d"; throws LabError naming what is wrong.
double parseDuration(const std::string& text, const std::string& what);
Schedule parseSchedule(const std::string& text);

}  // namespace kelvora::lab
