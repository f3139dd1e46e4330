#!/usr/bin/env python3
"""Writes the sixteen design tables of Kelvora to data/tables/*.csv.

Balance lives here, as a few curves and lists; the CSV files are output and
are committed so a diff shows what a change did. Run from anywhere:

    python3 tools/gen_tables.py            # writes <repo>/data/tables
    python3 tools/gen_tables.py --out DIR  # writes DIR

Every header is the row type's field list in declaration order; array cells
join their elements with '|'. The game's loader checks both, and
docs/CONTENT.md explains the columns and the reasoning.
"""

import argparse
import csv
import math
import os
import sys

MAPS = 10
FLOORS = 50

# ---------------------------------------------------------------- helpers


def cell(value):
    """One CSV cell: whole floats without a point, arrays joined by '|'."""
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, (list, tuple)):
        return "|".join(cell(v) for v in value)
    if isinstance(value, int):
        return str(value)
    if isinstance(value, float):
        if not math.isfinite(value):
            raise ValueError("table values must be finite")
        rounded = float(f"{value:.6g}")
        if rounded == int(rounded) and abs(rounded) < 1e15:
            return str(int(rounded))
        return repr(rounded)
    return str(value)


def write_table(out_dir, name, header, rows):
    path = os.path.join(out_dir, name + ".csv")
    with open(path, "w", encoding="utf-8", newline="") as f:
        writer = csv.writer(f, lineterminator="\n")
        writer.writerow(header)
        for row in rows:
            missing = [h for h in header if h not in row]
            extra = [k for k in row if k not in header]
            if missing or extra:
                raise KeyError(f"{name}: missing {missing}, unknown {extra}")
            writer.writerow([cell(row[h]) for h in header])
    return len(rows)


# ---------------------------------------------------------------- monsters

MONSTER_HEADER = [
    "Id", "name", "type", "talent", "talentLv", "level", "Exp", "attack", "pDef", "Def", "HP",
    "maxHP", "attackInterval", "attackTiming", "criticalRate", "criticalDamage", "dodgeRate",
    "hitRate", "pinZhi", "killCnt", "shuLianDuLv", "shuLianDuExp", "shuLianDuZengFuId",
    "meiJiZengFuValue", "maxShuLianDuLv", "waiKuangId", "meiJiShuLianDuNeedKillCnt",
    "chuXianCengShu",
]

ORDINARY, RARE, ELITE, BOSS = 0, 1, 2, 3

# Strength is set by the hero level L*(t) meant for step t = (map - 1) * 50
# + floor (1 … 500): a hero of that level without equipment or rebirth kills
# an ordinary monster in about three blows and survives with health to spare,
# while a hero at 70 % of it loses. In tower 1 the curve starts at one level
# per floor and steepens, so a new hero climbs a few floors at once and then
# needs levels; past floor TOWER1_KNEE it bends up again so the top of tower 1
# asks for several rebirths. The later towers follow a power of t, because
# there the hero grows through rebirth points (about 22.5 R^2) and
# amplifications rather than levels.
TOWER1_KNEE = 15
TOWER1_BEND = 40.0
# The gentler bend of tower 1 (25 bent it to 942 at floor 50) leaves its top
# a first-day goal and brings difficulty 2 of tower 1, whose monsters scale
# that top by the difficulty rule, about a week sooner; the steeper power
# keeps the top of tower 10 about where it was.
LATE_POWER = 3.5


def intended_level(t):
    if t <= FLOORS:
        bend = 1 + (max(0, t - TOWER1_KNEE) / TOWER1_BEND) ** 2
        return (t + 2) / 3 * (1 + (t / 12) ** 2) * bend
    return intended_level(FLOORS) * (t / FLOORS) ** LATE_POWER


# Experience follows the gentler curve the strength had before it bent, so
# levelling does not race ahead where the monsters grow fastest; higher up a
# growing factor keeps rebirths coming although each asks for more levels.
def reward_level(t):
    if t <= FLOORS:
        return (t + 2) / 3 * (1 + (t / 12) ** 2)
    return reward_level(FLOORS) * (t / FLOORS) ** REWARD_POWER


REWARD_POWER = 1.6
EXP_SCALE_LATE = 0.25  # towers 2 … 10, times (t / 50) ** -EXP_DECAY
EXP_DECAY = -1.0  # negative: more experience higher up


# Tower 1 fades from full experience at EXP_FADE_FROM to the later towers'
# scale at its top, so the first floor of tower 2 pays no less than the last
# of tower 1.
EXP_FADE_FROM = 25


def exp_scale(t):
    if t <= EXP_FADE_FROM:
        return 1.0
    if t <= FLOORS:
        return EXP_SCALE_LATE ** ((t - EXP_FADE_FROM) / (FLOORS - EXP_FADE_FROM))
    return EXP_SCALE_LATE * (t / FLOORS) ** -EXP_DECAY


# Tower 1's fights last ENDURANCE times longer than the three-blow design at
# the same odds (health × k, attack ÷ k): the first defeat comes after
# minutes, not seconds, and the first rebirth after hours. Past floor 25 they
# shorten again, so a player who stays online is not far behind one whose
# offline fights are counted by the clock.
ENDURANCE = 3.0
ENDURANCE_FADE = (25, 50)  # from step, to step: back to plain three-blow fights


def endurance(t):
    start, end = ENDURANCE_FADE
    if t <= start:
        return ENDURANCE
    if t >= end:
        return 1.0
    return ENDURANCE ** ((end - t) / (end - start))

HP_PER_LEVEL = 15.0  # three blows of a hero of the intended level (attack 15 + 5 L)
HP_BASE = 45.0
ATTACK_PER_LEVEL = 10.0  # two and a half hits take a hero of that level (health 75 + 25 L)
ATTACK_BASE = 2.0
# Fights per level at the intended level grow with the step, so levelling
# slows as the towers rise; the first floors pay a level every floor or two
# so a new hero meets the first elite (floor 5) at level 3 or so.
def fights_per_level(t):
    return min(2 + t / 10, 1 + t / 5)


# Quality factors on (hit points, attack, experience).
QUALITY_FACTORS = {
    ORDINARY: (1.0, 1.0, 1.0),
    RARE: (4.0, 1.6, 6.0),
    ELITE: (2.5, 1.4, 3.0),
    BOSS: (6.0, 1.8, 8.0),
}
# The three ordinary monsters of a floor: balanced, sturdy, quick.
ORDINARY_SHAPES = [(1.0, 1.0, 0.0), (1.3, 0.8, 0.15), (0.8, 1.25, -0.2)]

MONSTER_FRAME = {ORDINARY: 1101, RARE: 1102, ELITE: 1103, BOSS: 1104}
# Codex: proficiency per level step, amplification per level, level cap.
CODEX = {
    ORDINARY: (10.0, 0.001, 10.0),
    RARE: (3.0, 0.01, 5.0),
    ELITE: (6.0, 0.003, 10.0),
    BOSS: (4.0, 0.005, 10.0),
}

TALENTS = [7001, 7002, 7003, 7006, 7007, 7008, 7009, 7011, 7012]

# Each tower has its own bestiary; names are adjective + creature, so every
# name in a tower is different and the codex pages read like a place.
TOWER_NAMES = {
    1: (["青苔", "林间", "斑点", "灰毛", "野生", "迷途", "小", "树洞", "嚎叫", "泥沼", "枯叶",
         "红眼", "獠牙", "夜行", "蘑菇", "石皮", "跳跃", "长尾"],
        ["史莱姆", "野狼", "蝙蝠", "哥布林", "野猪", "蜘蛛", "狐妖", "蛇", "狗头人", "树精",
         "蘑菇人", "地精"]),
    2: (["星辉", "北斗", "天光", "银翼", "流萤", "璇玑", "观星", "寒星", "夜空", "辰光", "破晓",
         "曜石"],
        ["守卫", "灵狐", "石像鬼", "飞鹰", "星灵", "铜人", "弓手", "雷鸟", "卫兵", "水母",
         "猎犬", "法师", "鹿灵", "骑士"]),
    3: (["虚空", "无形", "幽影", "空灵", "湮灭", "游荡", "失落", "暗隙", "回响", "无面", "空壳",
         "碎影"],
        ["幽魂", "行者", "魅影", "噬虫", "裂隙兽", "虚灵", "傀儡", "潜伏者", "影蝠", "凝视者",
         "低语者", "游魂", "漂浮眼", "骸骨"]),
    4: (["迷雾", "彷徨", "错乱", "迷惘", "歧路", "惑心", "盲目", "迷途", "雾隐", "恍惚", "颠倒",
         "迷心"],
        ["狐灵", "镜妖", "迷宫守卫", "梦魇", "藤蔓", "雾狼", "蛾妖", "猫妖", "舞者", "蟾蜍",
         "迷魂鸟", "面具人", "木偶", "牧羊人"]),
    5: (["雷霆", "霹雳", "风暴", "电光", "狂雷", "闪击", "轰鸣", "雷云", "惊雷", "雷纹", "风雷",
         "暴雨"],
        ["雷兽", "风鹰", "电鳗", "雷灵", "巨人", "战士", "雷犀", "狮鹫", "元素", "鼓手", "雷狼",
         "蛟龙", "雷猿", "斗士"]),
    6: (["噬魂", "摄魄", "怨灵", "骨刺", "血腥", "亡者", "腐朽", "尸骨", "哀嚎", "锁魂", "冥火",
         "黄泉"],
        ["死灵", "食尸鬼", "骷髅兵", "怨魂", "吸血蝠", "僵尸", "女妖", "冥犬", "骨龙", "收割者",
         "巫妖", "魂蛛", "鬼将", "尸傀"]),
    7: (["幻梦", "梦境", "虚幻", "彩虹", "镜花", "水月", "蜃楼", "迷离", "甜梦", "噩梦", "浮光",
         "朦胧"],
        ["蝶妖", "梦貘", "幻兽", "泡影", "织梦者", "蜃龙", "月兔", "纸鹤", "影偶", "仙鹿", "梦灵",
         "花妖", "星鲸", "孔雀"]),
    8: (["浮屠", "佛光", "罗汉", "金刚", "舍利", "梵音", "莲台", "禅心", "铁塔", "法相", "护法",
         "降魔"],
        ["武僧", "金刚力士", "铜人", "护法神", "石狮", "夜叉", "罗刹", "白象", "金翅鸟", "持国",
         "天王", "门神", "香象", "明王"]),
    9: (["神圣", "圣光", "天使", "审判", "辉耀", "圣洁", "光明", "天启", "炽天", "守护", "荣耀",
         "天穹"],
        ["骑士", "天使", "独角兽", "圣徒", "狮鹫", "神官", "天马", "炽天使", "圣龙", "守望者",
         "圣灵", "执政官", "权天使", "圣甲"]),
    10: (["镇魔", "炼狱", "深渊", "魔焰", "恶魔", "堕落", "魔化", "血月", "混沌", "末日", "灭世", "幽冥", "焚天",
          "魔渊"],
         ["魔将", "恶鬼", "魔龙", "地狱犬", "梦魔", "魔像", "魔狼", "炎魔", "魔蛛", "魔王卫",
          "魔眼", "魔蝎", "魔尊", "魔猿"]),
}

ELITE_TITLES = ["统领", "队长", "精英", "先锋", "督军"]
BOSS_TITLES = ["之王", "领主", "霸主", "君王", "魔君"]
RARE_TITLES = ["金色", "变异", "远古", "传说", "隐秘"]


def tower_name_pool(m):
    """Every adjective + creature name of a tower, in a fixed shuffled order."""
    adjectives, creatures = TOWER_NAMES[m]
    names = []
    for a in adjectives:
        for c in creatures:
            # "蘑菇蘑菇人" and "魔焰焰魔" read as typos.
            if a in c or c in a or a[-1] == c[0]:
                continue
            names.append(a + c)
    # A small LCG keeps the order the same on every Python.
    state = 12345 + m
    for i in range(len(names) - 1, 0, -1):
        state = (state * 1103515245 + 12345) % 2**31
        j = state % (i + 1)
        names[i], names[j] = names[j], names[i]
    return names


def monster_step(m, floor):
    return (m - 1) * FLOORS + floor


def target_stats(t, quality, shape=(1.0, 1.0, 0.0)):
    hp_q, atk_q, exp_q = QUALITY_FACTORS[quality]
    level = intended_level(t)
    hp = (HP_BASE + HP_PER_LEVEL * level) * hp_q * shape[0]
    attack = (ATTACK_BASE + ATTACK_PER_LEVEL * level) * atk_q * shape[1]
    guard = attack
    exp = 10 * (reward_level(t) + 1) ** 1.1 / fights_per_level(t) * exp_q * exp_scale(t)
    interval = 2.0 + shape[2]
    if quality == BOSS:
        interval += 0.3
    return {
        "hp": hp * endurance(t),
        "attack": attack / endurance(t),
        "guard": guard,
        "exp": exp,
        "interval": interval,
        "criticalRate": 0.02 + 0.0003 * t,
        "criticalDamage": 1.5 + 0.001 * t,
        "dodgeRate": 0.0002 * t,
        "hitRate": min(1.0, 0.9 + 0.0002 * t),
    }


def round_stat(x):
    return float(round(x)) if x >= 100 else round(x, 1)


def monster_talents(m, floor, quality, k):
    if m == 1 and quality == ORDINARY:
        return []
    seed = m * 131 + floor * 17 + k * 7 + quality * 3
    if quality == ORDINARY:
        return [TALENTS[seed % len(TALENTS)]] if seed % 3 == 0 else []
    if quality == BOSS:
        return [TALENTS[seed % len(TALENTS)], TALENTS[(seed + 4) % len(TALENTS)]]
    return [TALENTS[seed % len(TALENTS)]]


def monster_row(mid, name, m, floor, quality, t, shape, chu_xian, kind_index):
    s = target_stats(t, quality, shape)
    talents = monster_talents(m, floor, quality, kind_index)
    need, per_level, cap = CODEX[quality]
    # Magic and physical attackers alternate so both defences matter.
    mtype = (floor + kind_index) % 2
    level = float(t)
    # The band's rare monster of the upper towers takes a share of the hero's
    # current health and finishes a hero below that share: `level` is the share.
    if quality == RARE and m >= 3 and chu_xian == 105:
        mtype = 3
        level = 0.05
    return {
        "Id": mid, "name": name, "type": mtype, "talent": talents,
        "talentLv": 1 if talents else 0, "level": level, "Exp": round_stat(s["exp"]),
        "attack": round_stat(s["attack"]), "pDef": round_stat(s["guard"] * 0.4),
        "Def": round_stat(s["guard"] * 0.5), "HP": round_stat(s["hp"]),
        "maxHP": round_stat(s["hp"]), "attackInterval": round(s["interval"], 2),
        "attackTiming": 0.0, "criticalRate": round(s["criticalRate"], 4),
        "criticalDamage": round(s["criticalDamage"], 3), "dodgeRate": round(s["dodgeRate"], 4),
        "hitRate": round(s["hitRate"], 4), "pinZhi": quality, "killCnt": 0.0,
        "shuLianDuLv": 0, "shuLianDuExp": 0.0,
        "shuLianDuZengFuId": 2001 + (mid // 10 + mid) % 4, "meiJiZengFuValue": per_level,
        "maxShuLianDuLv": cap, "waiKuangId": MONSTER_FRAME[quality],
        "meiJiShuLianDuNeedKillCnt": need, "chuXianCengShu": chu_xian,
    }


def floor_bonus(floor):
    """Map 1's per-floor additions (CengShuJiaCheng)."""
    g = floor - 1
    return {
        "attack": round(0.6 * g, 1), "pDef": round(0.2 * g, 1), "Def": round(0.3 * g, 1),
        "maxHP": float(4 * g), "attackInterval": round(0.004 * g, 3),
        "criticalRate": round(0.0005 * g, 4), "criticalDamage": round(0.002 * g, 3),
        "dodgeRate": 0.0, "hitRate": round(0.0005 * g, 4),
    }


def subtract_bonus(row, floor):
    """Map 1 rows hold the target minus the floor bonus the generator adds."""
    b = floor_bonus(floor)
    for key in ("attack", "pDef", "Def"):
        row[key] = max(1.0, round_stat(row[key] - b[key]))
    row["maxHP"] = max(1.0, round_stat(row["maxHP"] - b["maxHP"]))
    row["HP"] = row["maxHP"]
    row["attackInterval"] = round(row["attackInterval"] + b["attackInterval"], 3)
    for key in ("criticalRate", "criticalDamage", "hitRate"):
        row[key] = round(row[key] - b[key], 4)


def build_monsters():
    rows = []
    pick_rows = []  # GuaiWuGaiLv, map 1 only
    for m in range(1, MAPS + 1):
        pool = tower_name_pool(m)
        next_name = 0
        base = 1_000_000 + 10_000 * m
        tower = []
        by_floor = {}
        for floor in range(1, FLOORS + 1):
            t = monster_step(m, floor)
            ids = []
            for k, shape in enumerate(ORDINARY_SHAPES):
                mid = base + floor * 10 + k + 1
                name = pool[next_name % len(pool)]
                next_name += 1
                tower.append(monster_row(mid, name, m, floor, ORDINARY, t, shape, floor, k))
                ids.append(mid)
            special = None
            if floor % 10 == 0:
                special = BOSS
                title = BOSS_TITLES[(floor // 10 - 1) % len(BOSS_TITLES)]
            elif floor % 5 == 0:
                special = ELITE
                title = ELITE_TITLES[(floor // 5) % len(ELITE_TITLES)]
            if special is not None:
                mid = base + floor * 10 + 4
                creature = TOWER_NAMES[m][1][floor // 5 % len(TOWER_NAMES[m][1])]
                tower.append(monster_row(mid, creature + title, m, floor, special, t,
                                         (1.0, 1.0, 0.0), floor, 3))
                ids.append(mid)
            by_floor[floor] = ids
        rares = []
        for band in range(5):
            mid = base + 900 + band + 1
            creature = TOWER_NAMES[m][1][(band * 3 + 1) % len(TOWER_NAMES[m][1])]
            name = RARE_TITLES[band] + creature
            t = monster_step(m, band * 10 + 5)
            rares.append(monster_row(mid, name, m, band * 10 + 1, RARE, t, (1.0, 1.0, 0.0),
                                     101 + band, 4))
        if m == 1:
            for row in tower:
                subtract_bonus(row, row["chuXianCengShu"])
            for band, row in enumerate(rares):
                subtract_bonus(row, band * 10 + 1)
            for floor in range(1, FLOORS + 1):
                ids = by_floor[floor]
                if len(ids) == 3:
                    chances = [0.33, 0.66, 0.99]
                else:
                    chances = [0.3, 0.6, 0.9, 0.99]
                for mid, chance in zip(ids, chances):
                    pick_rows.append({"area": floor, "guaiWuId": mid,
                                      "guaiWuChuXianGaiLv": chance})
                rare_id = base + 900 + (floor - 1) // 10 + 1
                pick_rows.append({"area": floor, "guaiWuId": rare_id, "guaiWuChuXianGaiLv": 1.0})
        rows.extend(tower)
        rows.extend(rares)
    return rows, pick_rows


# Dungeon bosses live outside every tower's id range, so no floor meets them
# and no codex page lists them.
DUNGEON_BOSSES = {
    6001: [
        (1200001, "金甲守财奴", 0, [7012], 6000.0, 260.0, 1.6),
        (1200002, "贪婪巨像", 0, [7008], 9000.0, 300.0, 1.8),
        (1200003, "铸币龙王", 1, [7003, 7009], 14000.0, 380.0, 1.5),
    ],
    6002: [
        (1200011, "遗迹守望者", 1, [7007], 7000.0, 280.0, 1.6),
        (1200012, "神器之灵", 1, [7006, 7009], 10000.0, 320.0, 1.4),
        (1200013, "陨星魔神", 0, [7001, 7008, 7011], 16000.0, 420.0, 1.5),
    ],
}


def dungeon_boss_rows():
    rows = []
    for bosses in DUNGEON_BOSSES.values():
        for mid, name, mtype, talents, hp, attack, interval in bosses:
            need, per_level, cap = CODEX[BOSS]
            rows.append({
                "Id": mid, "name": name, "type": mtype, "talent": talents, "talentLv": 1,
                "level": 100.0, "Exp": 0.0, "attack": attack, "pDef": attack * 0.4,
                "Def": attack * 0.5, "HP": hp, "maxHP": hp, "attackInterval": interval,
                "attackTiming": 0.0, "criticalRate": 0.1, "criticalDamage": 1.8,
                "dodgeRate": 0.05, "hitRate": 1.0, "pinZhi": BOSS, "killCnt": 0.0,
                "shuLianDuLv": 0, "shuLianDuExp": 0.0, "shuLianDuZengFuId": 2001,
                "meiJiZengFuValue": 0.0, "maxShuLianDuLv": 0.0, "waiKuangId": MONSTER_FRAME[BOSS],
                "meiJiShuLianDuNeedKillCnt": need, "chuXianCengShu": 0,
            })
    return rows


def dungeon_rows():
    awards = {6001: [5000], 6002: [50]}
    return [{"fuBenId": fid, "fuBenBossId": [b[0] for b in bosses], "fuBenAward": awards[fid]}
            for fid, bosses in DUNGEON_BOSSES.items()]


def floor_bonus_rows():
    rows = []
    for floor in range(1, FLOORS + 1):
        b = floor_bonus(floor)
        rows.append({
            "cengShu": float(floor), "attack": b["attack"], "pDef": b["pDef"], "Def": b["Def"],
            "HP": b["maxHP"], "maxHP": b["maxHP"], "attackInterval": b["attackInterval"],
            "attackTiming": 0.0, "criticalRate": b["criticalRate"],
            "criticalDamage": b["criticalDamage"], "dodgeRate": b["dodgeRate"],
            "hitRate": b["hitRate"],
        })
    return rows


# ---------------------------------------------------------------- equipment

SLOTS = [
    # slot, fixed attribute ids, kind names by grade 0 … 5
    (0, [30001], ["布甲", "皮甲", "锁子甲", "板甲", "龙鳞甲"], "不灭战铠"),
    (1, [30002], ["铁剑", "钢刀", "寒锋剑", "玄铁枪", "龙牙刃"], "裂天神剑"),
    (2, [30003, 30004], ["木盾", "铜盾", "精钢盾", "玄武盾", "龙纹盾"], "万象壁垒"),
    (3, [30007, 30008], ["铜戒", "银戒", "玉戒", "星辰戒", "龙魂戒"], "天命之戒"),
    (4, [30006, 30005], ["草鞋", "皮靴", "轻羽靴", "疾风靴", "龙行靴"], "逐日神靴"),
]
GRADE_PREFIX = ["破旧的", "普通的", "精制的", "稀世的", "远古的"]
GRADE_TEXT = [
    "随处可见的粗糙装备。", "铁匠铺里的寻常货色。", "名匠打造，做工精良。",
    "只在高塔深处出现的珍品。", "传说中的古代遗物，蕴含强大力量。",
]
# Base fixed amount per slot and grade 0 … 5; enhancement adds about one base
# amount per level, so a +15 piece holds about sixteen times its roll.
FIXED_BASE = {
    0: [60.0, 200.0, 600.0, 1800.0, 5400.0, 12000.0],
    1: [12.0, 40.0, 120.0, 360.0, 1080.0, 2400.0],
    2: [6.0, 20.0, 60.0, 180.0, 540.0, 1200.0],
    3: [0.004, 0.006, 0.009, 0.012, 0.016, 0.02],
    4: [0.002, 0.003, 0.004, 0.006, 0.008, 0.01],
}
FIXED_SPREAD = [0.2, 0.18, 0.16, 0.14, 0.12, 0.1]
# Primary affixes multiply the rebirth points, so they are what makes a worn
# set matter once the points dwarf the flat values.
PRIMARY_RANGE = [(0.02, 0.06), (0.04, 0.1), (0.06, 0.14), (0.1, 0.2), (0.16, 0.3),
                 (0.24, 0.4)]
CRIT_RATE_RANGE = [(0.002, 0.005), (0.004, 0.008), (0.006, 0.012), (0.01, 0.018),
                   (0.015, 0.025), (0.02, 0.035)]
CRIT_DAMAGE_RANGE = [(0.02, 0.05), (0.04, 0.08), (0.06, 0.12), (0.1, 0.18), (0.15, 0.25),
                     (0.2, 0.35)]
# Stored rating by grade; grade 4 and 5 rise by slot so 85, 95 and 99 can
# each be reached by a dropped piece.
RATING_BASE = [10.0, 30.0, 50.0, 70.0, 85.0, 95.0, 100.0]
MYTHIC_TEXT = "晋升后的神话装备，力量已臻化境。"
UNIQUE_AFFIXES = {
    0: [30012, 30012, 30010, 30011, 30009],
    1: [30009, 30009, 30008, 30007, 30012],
    2: [30011, 30010, 30012, 30011, 30010],
    3: [30007, 30008, 30007, 30008, 30009],
    4: [30011, 30011, 30007, 30009, 30012],
}
UNIQUE_TEXT = {
    0: "独特装备：铠甲上刻着不灭的誓言，穿戴者体魄大增。",
    1: "独特装备：一剑可裂天穹，力量与暴击兼备。",
    2: "独特装备：万象归一的壁垒，兼顾物理与法术防御。",
    3: "独特装备：执掌天命之人方能驾驭的戒指。",
    4: "独特装备：追逐烈日的神靴，身轻如燕。",
}

GRADE_HEADER = [
    "chuanDaiLeiXing", "zhuangBeiDengJie", "imageId", "pingFen", "name", "jianJie",
    "guDingShuXingId", "guDingShuXing", "guDingShuXingFloat", "siWeiQiangHuaQuJian",
    "baoJiLvQiangHuaQuJian", "baoJiShangHaiQiangHuaQuJian", "duTeZhuangBeiFuJiaCiTiaoId",
]


def grade_rows():
    rows = []
    for slot, fixed_ids, kinds, unique_name in SLOTS:
        for grade in range(7):
            affixes = []
            if grade < 5:
                name = GRADE_PREFIX[grade] + kinds[grade]
                text = GRADE_TEXT[grade]
            elif grade == 5:
                name = unique_name
                text = UNIQUE_TEXT[slot]
                affixes = UNIQUE_AFFIXES[slot]
            else:
                # Mythic pieces come only from promoting a grade-4 legendary,
                # which keeps the piece's own values; this row names the
                # grade for the forge and the icon set (x000008).
                name = GRADE_PREFIX[4] + kinds[4] + "(神)"
                text = MYTHIC_TEXT
            values = min(grade, 5)
            rating = RATING_BASE[grade] + (slot if grade in (4, 5) else 0)
            # One row per fixed id. Drops match slot and grade only and take
            # the last row, so the rows of one slot and grade differ in
            # nothing but the id.
            for fixed_id in fixed_ids:
                rows.append({
                    "chuanDaiLeiXing": slot, "zhuangBeiDengJie": float(grade),
                    "imageId": (slot + 1) * 1_000_000 + (grade + 1 if grade < 6 else 8),
                    "pingFen": rating, "name": name, "jianJie": text,
                    "guDingShuXingId": fixed_id,
                    "guDingShuXing": FIXED_BASE[slot][values] * (2 if grade == 6 else 1),
                    "guDingShuXingFloat": FIXED_SPREAD[values],
                    "siWeiQiangHuaQuJian": list(PRIMARY_RANGE[values]),
                    "baoJiLvQiangHuaQuJian": list(CRIT_RATE_RANGE[values]),
                    "baoJiShangHaiQiangHuaQuJian": list(CRIT_DAMAGE_RANGE[values]),
                    "duTeZhuangBeiFuJiaCiTiaoId": affixes,
                })
    return rows


def quality_rows():
    # Qualities 0 … 4 carry as many affixes as their number (reforging trims
    # back to that); legendary, unique and mythic carry five.
    counts = [0, 1, 2, 3, 4, 5, 5, 5]
    return [{"zhuangBeiPinZhi": q, "zhuangBeiCiTiaoCnt": c, "waiKuangId": 1001 + q}
            for q, c in enumerate(counts)]


def affix_rows():
    # Primary attributes are the common affixes; critical ones are scarcer.
    picks = [(30009, 0.2), (30010, 0.38), (30011, 0.56), (30012, 0.76), (30007, 0.88),
             (30008, 1.0)]
    return [{"ciTiaoId": i, "gaiLv": g} for i, g in picks]


def rebirth_grade_rows():
    # From the highest requirement down; the first row reached applies.
    steps = [
        (200.0, [0.05, 0.15, 0.35, 0.65, 1.0]),
        (100.0, [0.1, 0.25, 0.5, 0.8, 1.0]),
        (50.0, [0.2, 0.4, 0.65, 0.9, 1.0]),
        (20.0, [0.3, 0.55, 0.8, 0.96, 1.0]),
        (10.0, [0.4, 0.7, 0.9, 0.99, 1.0]),
        (5.0, [0.55, 0.85, 0.97, 0.998, 1.0]),
        (1.0, [0.7, 0.93, 0.99, 0.9995, 1.0]),
        (0.0, [0.85, 0.98, 1.0, 1.0, 1.0]),
    ]
    return [{"zhuanShengCntNeed": n, "dengJieGaiLv": c} for n, c in steps]


SAMSARA_MAX = 30
SAMSARA_COST_GROWTH = 1.15  # tier-1 materials per count grow by this factor
SAMSARA_RAMP = 1.0  # drop quality moves with (count / SAMSARA_MAX) ** this
# A unique piece needs an online boss kill (bosses are a tenth of the fights on
# every tenth floor) that drops at all (1 %), so the share of those drops that
# are unique is high for it to be seen more than once a season.
UNIQUE_BASE = 0.1
UNIQUE_PER_SAMSARA = 0.02


# Weights of drop qualities 0 … 5 at samsara 0 and at the last count.
SAMSARA_WEIGHTS_FROM = [0.5, 0.3, 0.14, 0.05, 0.009, 0.001]
SAMSARA_WEIGHTS_TO = [0.05, 0.15, 0.25, 0.25, 0.2, 0.1]


def samsara_rows():
    rows = []
    for n in range(SAMSARA_MAX + 1):
        x = (n / SAMSARA_MAX) ** SAMSARA_RAMP
        # Per-quality chances of qualities 0 … 5; the mass moves upward with
        # every samsara.
        weights = [a * (1 - x) + b * x for a, b in zip(SAMSARA_WEIGHTS_FROM, SAMSARA_WEIGHTS_TO)]
        total = sum(weights)
        cumulative = []
        running = 0.0
        for w in weights[:-1]:
            running += w / total
            cumulative.append(round(running, 4))
        cumulative.append(1.0)
        if n < SAMSARA_MAX:
            need = [round(200 * SAMSARA_COST_GROWTH ** n) if n >= k * 4 else 0
                    for k in range(7)]
            need = [float(v // (2 ** k)) for k, v in enumerate(need)]
            chance = round(max(0.2, 0.9 - 0.025 * n), 3)
        else:
            # The last row is where the cycle ends: nothing more to pay and no
            # chance, so the samsara count never passes the table.
            need = [0.0] * 7
            chance = 0.0
        rows.append({
            "lunHuiCnt": n, "pinZhiGaiLv": cumulative, "needCaiLiao": need, "gaiLv": chance,
            "duTeGaiLv": round(UNIQUE_BASE + UNIQUE_PER_SAMSARA * n, 4),
        })
    return rows


ENHANCE_COSTS = [
    [10, 0, 0, 0, 0], [20, 0, 0, 0, 0], [30, 5, 0, 0, 0], [40, 10, 0, 0, 0],
    [50, 20, 0, 0, 0], [60, 30, 5, 0, 0], [80, 40, 10, 0, 0], [100, 50, 20, 0, 0],
    [120, 60, 30, 5, 0], [150, 80, 40, 10, 0], [180, 100, 50, 20, 0], [200, 120, 60, 30, 5],
    [250, 150, 80, 40, 10], [300, 180, 100, 50, 20], [400, 250, 150, 80, 40],
]
ENHANCE_FACTOR = 5


def enhance_rows():
    names = ["yiJieCaiLiao", "erJieCaiLiao", "sanJieCaiLiao", "siJieCaiLiao", "wuJieCaiLiao"]
    return [{n: float(v * ENHANCE_FACTOR) for n, v in zip(names, costs)}
            for costs in ENHANCE_COSTS]


# ---------------------------------------------------------------- materials

MATERIALS = [
    # id, name, quality, silver value, description
    (40001, "摇光之心", 0, 1.0, "摇光星的碎片，轮回所需的一阶材料。"),
    (40002, "开阳之心", 1, 3.0, "开阳星的碎片，轮回所需的二阶材料。"),
    (40003, "玉衡之心", 2, 8.0, "玉衡星的碎片，轮回所需的三阶材料。"),
    (40004, "天权之心", 3, 20.0, "天权星的碎片，轮回所需的四阶材料。"),
    (40005, "天玑之心", 4, 50.0, "天玑星的碎片，轮回所需的五阶材料。"),
    (40006, "天璇之心", 5, 120.0, "天璇星的碎片，轮回所需的六阶材料。"),
    (40007, "天枢之心", 7, 300.0, "天枢星的碎片，轮回所需的七阶材料。"),
    (40008, "1级强化石", 1, 2.0, "强化装备所需的基础石料。"),
    (40009, "2级强化石", 2, 5.0, "强化装备所需的进阶石料。"),
    (40010, "3级强化石", 3, 12.0, "蕴含灵气的强化石。"),
    (40011, "4级强化石", 4, 30.0, "稀有的高阶强化石。"),
    (40012, "5级强化石", 5, 80.0, "传说级的强化石，强化高等级装备必备。"),
]
MATERIAL_DROPS = [
    (40001, 0.3), (40002, 0.12), (40003, 0.05), (40004, 0.02), (40005, 0.008),
    (40006, 0.003), (40007, 0.001), (40008, 0.25), (40009, 0.1), (40010, 0.04),
    (40011, 0.015), (40012, 0.005),
]

MATERIAL_HEADER = ["name", "pingFen", "imageId", "waiKuangId", "jianJie", "type", "isLock",
                   "money", "dengJie", "pinZhi", "caiLiaoId", "caiLiaoNumb"]


def material_rows():
    rows = []
    for mid, name, quality, money, text in MATERIALS:
        tier = mid - 40000 if mid <= 40007 else mid - 40007
        rows.append({
            "name": name, "pingFen": 0.0, "imageId": mid, "waiKuangId": 1001 + quality,
            "jianJie": text, "type": 1, "isLock": False, "money": money, "dengJie": tier,
            "pinZhi": quality, "caiLiaoId": mid, "caiLiaoNumb": 0.0,
        })
    return rows


# ---------------------------------------------------------------- collections

ACHIEVEMENTS = [
    # id, name, quality, condition text, gold
    (3001, "初入轮回", 2, "轮回次数达到1次", 100),
    (3002, "轮回行者", 3, "轮回次数达到5次", 150),
    (3003, "万世轮回", 5, "轮回次数达到20次", 200),
    (3004, "屠龙新秀", 1, "解锁3种Boss怪物图鉴", 100),
    (3005, "首领猎手", 3, "解锁20种Boss怪物图鉴", 200),
    (3006, "王者克星", 5, "解锁50种Boss怪物图鉴", 500),
    (3007, "寻宝人", 1, "解锁3种稀有怪物图鉴", 50),
    (3008, "珍兽收藏家", 3, "解锁20种稀有怪物图鉴", 150),
    (3009, "奇珍博物志", 4, "解锁50种稀有怪物图鉴", 300),
    (3010, "初始登顶", 1, "通关初始之塔第50层(新手)", 100),
    (3011, "天枢登顶", 2, "通关天枢塔第50层(新手)", 300),
    (3012, "虚无登顶", 3, "通关虚无塔第50层(新手)", 500),
    (3013, "识货之人", 2, "拥有评分达到85的装备", 100),
    (3014, "神兵在手", 3, "拥有评分达到95的装备", 100),
    (3015, "完美无瑕", 5, "拥有评分达到99的装备", 200),
    (3016, "初始征服者", 3, "通关初始之塔第50层(天穹)", 1000),
    (3017, "天枢征服者", 4, "通关天枢塔第50层(天穹)", 2000),
    (3018, "虚无征服者", 7, "通关虚无塔第50层(天穹)", 3000),
    (3019, "浴火重生", 1, "转生次数达到1次", 50),
    (3020, "百炼成钢", 3, "转生次数达到50次", 100),
    (3021, "不朽之身", 5, "转生次数达到500次", 200),
    (3022, "神话初现", 3, "拥有1件神话品质装备", 100),
    (3023, "神话收藏家", 4, "拥有3件神话品质装备", 150),
    (3024, "神话之主", 7, "拥有5件神话品质装备", 300),
    (3025, "小有积蓄", 1, "银币达到10000000", 100),
    (3026, "腰缠万贯", 3, "银币达到50000000", 1000),
    (3027, "富可敌国", 5, "银币达到100000000", 3000),
    (3028, "热心玩家", 1, "贡献值达到1000", 100),
    (3029, "忠实拥趸", 3, "贡献值达到5000", 1000),
    (3030, "镇塔之宝", 5, "贡献值达到10000", 2000),
    (3031, "七日之约", 1, "创建角色超过7.5天", 100),
    (3032, "月度常客", 3, "创建角色超过28天", 1000),
    (3033, "长情相伴", 4, "创建角色超过56天", 1000),
]


def achievement_rows():
    return [{"isWanCheng": False, "chengJiuId": i, "chengJiuName": n, "chengJiuPinZhi": q,
             "wanChengTiaoJian": c, "wanChengJiangLi": f"金币x{g}"}
            for i, n, q, c, g in ACHIEVEMENTS]


ARTIFACTS = [
    # name, amplification id, per level, start level, cap, cost multiplier, [silver, shards],
    # description. Shards cost four times what they did: a player who levels
    # every artifact ran out of silver while shards piled up (610,000 idle
    # after a year); now both run short together.
    ("破军战旗", 2005, 0.02, 1, 50, 0, [5000.0, 80.0], "飘扬的战旗，激发持有者的力量。"),
    ("智慧古卷", 2006, 0.02, 1, 50, 0, [5000.0, 80.0], "记载远古智慧的卷轴，提升智力。"),
    ("不动山岳", 2007, 0.02, 1, 50, 0, [5000.0, 80.0], "山岳之心的化身，提升体质。"),
    ("疾风之羽", 2008, 0.02, 1, 50, 0, [5000.0, 80.0], "疾风凝成的羽毛，提升敏捷。"),
    ("悟道蒲团", 2009, 0.05, 1, 50, 0, [8000.0, 120.0], "静坐悟道，获得更多经验。"),
    ("弑神之刃", 2005, 0.04, 0, 30, 1, [20000.0, 240.0], "曾斩落神明的利刃，大幅提升力量。"),
    ("星辰法典", 2006, 0.04, 0, 30, 1, [20000.0, 240.0], "星辰运转的法典，大幅提升智力。"),
    ("龙血圣杯", 2007, 0.04, 0, 30, 1, [20000.0, 240.0], "盛满龙血的圣杯，大幅提升体质。"),
    ("幻影披风", 2008, 0.04, 0, 30, 1, [20000.0, 240.0], "若隐若现的披风，大幅提升敏捷。"),
    ("时光沙漏", 2009, 0.1, 0, 30, 2, [30000.0, 400.0], "逆转时光的沙漏，经验获取大增。"),
]


def artifact_rows():
    rows = []
    for k, (name, amp, per, lv, cap, multiplier, cost, text) in enumerate(ARTIFACTS, start=1):
        rows.append({
            "shenQiId": 5000 + k, "shenQiName": name, "shenQiwaiKuangId": 1005 if k <= 5 else 1006,
            "shenQiJianJie": text, "shenQiShuXinJiaChengId": amp,
            "shenQiMeiJiShuXinJiaChengValue": per, "shenQiLv": lv, "shenQiMaxLv": cap,
            "shenQiTuPoCnt": multiplier, "shenQiShengJiNeedCaiLiao": cost,
        })
    return rows


# Offline fights are counted at one per two seconds away (a rule) times the
# rank's yield; this scales the yield column of every rank. Online a hero wins
# about one fight in twelve seconds, so at full yield an hour away paid six
# hours of play and being away beat playing. At 0.05 time away still paid
# enough that an hour in five reached tower 10 before a player always online;
# at 0.035 it pays about a quarter of the same time online.
OFFLINE_YIELD = 0.035


# points, final experience rate, attack-interval factor, offline hours,
# offline yield factor (times OFFLINE_YIELD); thresholds rise. A player who
# signs in and watches the ads earns about 21 points a day, so past 1,000
# (about day 47) a rank comes every three to four weeks for the rest of the
# year, each with faster blows and more experience: after tower 10 they are
# what keeps the higher difficulties moving. The experience steps up from
# 2,500 (about day 115), where difficulty 2 of the lower towers stalled for a
# day of play at a time. The offline hours stay short (4.5 rising to 6):
# a player away four hours at a time is paid in full, while one who comes by
# twice a day and is away for eleven hours was paid most of them (6 rising to
# 24 hours) and reached tower 10 only a third later than one who plays an
# hour in five.
CONTRIBUTION_RANKS = [
    (0, 0.0, 1.0, 4.5, 1.0), (10, 0.05, 0.98, 4.5, 1.05), (50, 0.1, 0.96, 4.5, 1.1),
    (100, 0.15, 0.94, 4.5, 1.2), (200, 0.2, 0.92, 5, 1.3), (500, 0.3, 0.9, 5, 1.5),
    (1000, 0.4, 0.87, 5, 1.7), (1500, 0.5, 0.84, 5, 1.8), (2000, 0.7, 0.8, 5, 2.0),
    (2500, 1.4, 0.76, 5.5, 2.1), (3000, 2.0, 0.72, 5.5, 2.2), (3500, 2.5, 0.68, 5.5, 2.3),
    (4000, 3.0, 0.64, 5.5, 2.4), (5000, 3.5, 0.6, 6, 2.5), (6000, 4.0, 0.56, 6, 2.6),
    (7000, 4.5, 0.53, 6, 2.7), (8000, 5.0, 0.5, 6, 2.8), (10000, 5.5, 0.45, 6, 3.0),
]


def contribution_rows():
    ranks = CONTRIBUTION_RANKS
    return [{"contribute": float(c), "contributeFlnalExpRate": e, "contributeIntervalRate": i,
             "contributeOfflineTime": float(h), "contributeOfflineShouYiRate": y * OFFLINE_YIELD}
            for c, e, i, h, y in ranks]


SHOP = [
    # id, frame, name, description, price
    (50101, 1004, "银币宝箱", "开启可获得银币、三阶以上装备或强化石。", 10000.0),
    (50102, 1003, "星辰宝箱", "开启可获得轮回材料、强化石或神陨碎片。", 8000.0),
    (50201, 1005, "黄金宝箱", "开启可获得神器、锻造石、神陨碎片或高阶装备。", 300.0),
    (50202, 1006, "月卡", "30天内每日额外获得副本与广告次数。", 1500.0),
    (50203, 1002, "背包扩容", "装备背包容量+10，最多扩容至500格。", 200.0),
    (50204, 1007, "神器召唤", "随机获得一件尚未拥有的神器。", 2000.0),
    (50301, 1003, "随机装备", "随机获得一件装备。", 50.0),
    (50302, 1006, "传说装备", "获得一件四阶传说品质装备。", 600.0),
    (50303, 1007, "独特装备", "获得一件独特装备。", 1500.0),
    (50304, 1004, "装备重塑石", "重塑装备，清除全部强化。", 100.0),
    (50305, 1008, "装备晋升石", "将满级传说装备晋升为神话装备。", 3000.0),
]


def shop_rows():
    return [{"shangPinId": i, "shangPinWaiKuangId": f, "shangPinName": n, "shangPinJianJie": d,
             "shangPinMoney": p} for i, f, n, d, p in SHOP]


# ---------------------------------------------------------------- main


def build():
    monsters, picks = build_monsters()
    monsters.extend(dungeon_boss_rows())
    return {
        "GuaiWuShuJu": (MONSTER_HEADER, monsters),
        "GuaiWuGaiLv": (["area", "guaiWuId", "guaiWuChuXianGaiLv"], picks),
        "CengShuJiaCheng": (["cengShu", "attack", "pDef", "Def", "HP", "maxHP", "attackInterval",
                             "attackTiming", "criticalRate", "criticalDamage", "dodgeRate",
                             "hitRate"], floor_bonus_rows()),
        "GongXianDengJi": (["contribute", "contributeFlnalExpRate", "contributeIntervalRate",
                            "contributeOfflineTime", "contributeOfflineShouYiRate"],
                           contribution_rows()),
        "LunHuiDiaoLuoPinZhiGaiLv": (["lunHuiCnt", "pinZhiGaiLv", "needCaiLiao", "gaiLv",
                                      "duTeGaiLv"], samsara_rows()),
        "ChengJiuBiao": (["isWanCheng", "chengJiuId", "chengJiuName", "chengJiuPinZhi",
                          "wanChengTiaoJian", "wanChengJiangLi"], achievement_rows()),
        "ShangPinBiao": (["shangPinId", "shangPinWaiKuangId", "shangPinName", "shangPinJianJie",
                          "shangPinMoney"], shop_rows()),
        "ShenQiBiao": (["shenQiId", "shenQiName", "shenQiwaiKuangId", "shenQiJianJie",
                        "shenQiShuXinJiaChengId", "shenQiMeiJiShuXinJiaChengValue", "shenQiLv",
                        "shenQiMaxLv", "shenQiTuPoCnt", "shenQiShengJiNeedCaiLiao"],
                       artifact_rows()),
        "FuBenBiao": (["fuBenId", "fuBenBossId", "fuBenAward"], dungeon_rows()),
        "CaiLiaoBiao": (MATERIAL_HEADER, material_rows()),
        "CaiLiaoDiaoLvBiao": (["caiLiaoId", "gaiLv"],
                              [{"caiLiaoId": i, "gaiLv": g} for i, g in MATERIAL_DROPS]),
        "ZhuanShengDiaoLuoDengJieGaiLv": (["zhuanShengCntNeed", "dengJieGaiLv"],
                                          rebirth_grade_rows()),
        "ZhuangBeiDengJieXiangGuan": (GRADE_HEADER, grade_rows()),
        "ZhuangBeiPinZhiXiangGuan": (["zhuangBeiPinZhi", "zhuangBeiCiTiaoCnt", "waiKuangId"],
                                     quality_rows()),
        "FuJiaCiTiaoGaiLv": (["ciTiaoId", "gaiLv"], affix_rows()),
        "QiangHuaZhuangBeiCaiLiaoXiaoHaoBiao": (["yiJieCaiLiao", "erJieCaiLiao", "sanJieCaiLiao",
                                                 "siJieCaiLiao", "wuJieCaiLiao"], enhance_rows()),
    }


def main(argv):
    repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(repo, "data", "tables"),
                        help="folder to write the CSV files to")
    args = parser.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    for name, (header, rows) in build().items():
        count = write_table(args.out, name, header, rows)
        print(f"{name}.csv: {count} rows")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
