/*
 * Holds a fighter's numbers as a plain value: the member initialisers give a fresh hero, and
 * fields() pairs each member with the key under which the save encoder stores it.
 */
#pragma once

#include <string>
#include <tuple>

#include "core/Fields.h"

namespace kelvora {

// The hero's combat attributes: the saved base record, and the live record
// that a fight rebuilds from it. Rates are fractions (0.25 = 25 %).
struct PlayerData {
    std::string tempName = "勇者";
    float level = 1;
    float Exp = 0;
    float tempLingHunDmg = 0;
    float attack = 20;
    float pDef = 5;  // magic defence
    float Def = 5;   // physical defence
    // Stored apart from maxHP. Nothing in the record keeps it at or below maxHP, so code that
    // changes one has to look after the other.
    float HP = 100;
    float maxHP = 100;
    float attackInterval = 1;
    float attackTiming = 0;
    float criticalRate = 0;
    float criticalDamage = 1.5F;
    float dodgeRate = 0;
    float hitRate = 1;
    float STR = 0;
    float AGI = 0;
    float CON = 0;
    float INT = 0;

    // A member missing from this list is not saved. The strings are the stored keys, so changing
    // one cuts existing saves off from that value.
    static constexpr auto fields() {
        using P = PlayerData;
        return std::make_tuple(
            field("tempName", &P::tempName), field("level", &P::level), field("Exp", &P::Exp),
            field("tempLingHunDmg", &P::tempLingHunDmg), field("attack", &P::attack),
            field("pDef", &P::pDef), field("Def", &P::Def), field("HP", &P::HP),
            field("maxHP", &P::maxHP), field("attackInterval", &P::attackInterval),
            field("attackTiming", &P::attackTiming), field("criticalRate", &P::criticalRate),
            field("criticalDamage", &P::criticalDamage), field("dodgeRate", &P::dodgeRate),
            field("hitRate", &P::hitRate), field("STR", &P::STR), field("AGI", &P::AGI),
            field("CON", &P::CON), field("INT", &P::INT));
    }
    // Floats compare exactly, without a tolerance.
    bool operator==(const PlayerData&) const = default;
};

}  // namespace kelvora
