#!/usr/bin/env node
// Writes the game's pictures: one SVG per distinct (icon, colour) into
// app/window/assets/icons/svg/ and app/window/assets/icons/index.txt, which maps every
// picture path the game names ("icon/<id>", "Icon/buff/<name>", "hero") to
// one of those files. The shapes come from the game-icons set (CC BY 3.0).
//
//   npm ci --prefix app/window/tools && node app/window/tools/make_icons.mjs
//
// Monsters are picked by the creature in their name, so a new creature in
// tools/gen_tables.py needs a line in CREATURES below; the script stops and
// names every monster it cannot place rather than shipping a blank.

import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..', '..');
const tablesDir = path.join(repo, 'data', 'tables');
const outDir = path.join(repo, 'app', 'window', 'assets', 'icons');
const svgDir = path.join(outDir, 'svg');

const require = createRequire(import.meta.url);
const iconSet = require('@iconify-json/game-icons/icons.json');
const iconInfo = require('@iconify-json/game-icons/info.json');

// Item quality colours 0 … 7, as the quality names are coloured in the game.
const QUALITY = ['#878787', '#FFFFFF', '#85FF64', '#64BCFF', '#BD64FF', '#FFE306', '#9C8B3C',
  '#FF2C00'];
// Monster quality colours 0 ordinary, 1 rare, 2 elite, 3 boss, as the codex writes them.
const MONSTER_QUALITY = ['#878787', '#FFFFFF', '#85FF64', '#64BCFF'];
// Frame ids: item qualities 0 … 7 use 1001 … 1008, monster qualities 1101 … 1104.
const ITEM_FRAME_BASE = 1001;
const MONSTER_FRAME_BASE = 1101;

// One hue per tower so each codex page reads like its place; dungeon
// bosses are keyed by id range.
const TOWER_COLOURS = {
  1: '#8BC34A', // forest
  2: '#90CAF9', // stars
  3: '#B388FF', // void
  4: '#80CBC4', // mist
  5: '#FFEB3B', // thunder
  6: '#A5E6C8', // the dead
  7: '#F48FB1', // dreams
  8: '#FFB74D', // temple
  9: '#FFF59D', // holy
  10: '#FF5252', // abyss
};
const DUNGEON_COLOURS = { 1200000: '#E0E0E0', 1200010: '#CE93D8' };

// Creature word (as it appears in a monster's name) -> icon.
const CREATURES = {
  // tower 1
  史莱姆: 'slime', 野狼: 'wolf-head', 蝙蝠: 'bat', 哥布林: 'goblin-head', 野猪: 'boar',
  蜘蛛: 'hanging-spider', 狐妖: 'fox-head', 蛇: 'snake', 狗头人: 'basset-hound-head',
  树精: 'tree-face', 蘑菇人: 'spotted-mushroom', 地精: 'bad-gnome',
  // tower 2
  守卫: 'guards', 灵狐: 'fox', 石像鬼: 'gargoyle', 飞鹰: 'eagle-head',
  星灵: 'spark-spirit', 铜人: 'metal-golem-head', 弓手: 'archer', 雷鸟: 'egyptian-bird',
  卫兵: 'centurion-helmet', 水母: 'jellyfish', 猎犬: 'hound', 法师: 'wizard-face',
  鹿灵: 'deer-head', 骑士: 'mounted-knight',
  // tower 3
  幽魂: 'ghost', 行者: 'hooded-figure', 魅影: 'spectre', 噬虫: 'worm-mouth',
  裂隙兽: 'beast-eye', 虚灵: 'floating-ghost', 傀儡: 'puppet', 潜伏者: 'hooded-assassin',
  影蝠: 'evil-bat', 凝视者: 'eyeball', 低语者: 'warlock-hood', 游魂: 'ghost-ally',
  漂浮眼: 'eyestalk', 骸骨: 'skeleton',
  // tower 4
  狐灵: 'fox-tail', 镜妖: 'mirror-mirror', 迷宫守卫: 'minotaur', 梦魇: 'haunting',
  藤蔓: 'vine-whip', 雾狼: 'wolf-howl', 蛾妖: 'butterfly-warning', 猫妖: 'cat',
  舞者: 'contortionist', 蟾蜍: 'frog', 迷魂鸟: 'raven', 面具人: 'carnival-mask',
  木偶: 'puppet', 牧羊人: 'shepherds-crook',
  // tower 5
  雷兽: 'saber-toothed-cat-head', 风鹰: 'hawk-emblem', 电鳗: 'eel', 雷灵: 'lightning-helix',
  巨人: 'giant', 战士: 'barbarian', 雷犀: 'rhinoceros-horn', 狮鹫: 'griffin-symbol',
  元素: 'whirlwind', 鼓手: 'drum', 雷狼: 'direwolf', 蛟龙: 'sea-dragon', 雷猿: 'gorilla',
  斗士: 'mailed-fist',
  // tower 6
  死灵: 'death-skull', 食尸鬼: 'sharped-teeth-skull', 骷髅兵: 'raise-skeleton',
  怨魂: 'floating-ghost', 吸血蝠: 'swamp-bat', 僵尸: 'shambling-zombie',
  女妖: 'female-vampire', 冥犬: 'hound', 骨龙: 't-rex-skull', 收割者: 'grim-reaper',
  巫妖: 'crowned-skull', 魂蛛: 'masked-spider', 鬼将: 'samurai-helmet', 尸傀: 'raise-zombie',
  // tower 7
  蝶妖: 'butterfly', 梦貘: 'tapir', 幻兽: 'unicorn', 泡影: 'bubbles', 织梦者: 'dream-catcher',
  蜃龙: 'dragon-spiral', 月兔: 'rabbit', 纸鹤: 'paper-crane', 影偶: 'duality-mask',
  仙鹿: 'deer', 梦灵: 'fairy', 花妖: 'carnivorous-plant', 星鲸: 'sperm-whale',
  孔雀: 'two-feathers',
  // tower 8
  武僧: 'monk-face', 金刚力士: 'biceps', 护法神: 'meditation', 石狮: 'lion', 夜叉: 'oni',
  罗刹: 'devil-mask', 白象: 'elephant', 金翅鸟: 'feathered-wing', 持国: 'lyre',
  天王: 'throne-king', 门神: 'temple-door', 香象: 'elephant-head', 明王: 'fire-silhouette',
  // tower 9
  天使: 'angel-wings', 独角兽: 'unicorn', 圣徒: 'sun-priest', 神官: 'pope-crown',
  天马: 'pegasus', 炽天使: 'angel-outfit', 圣龙: 'dragon-head', 守望者: 'all-seeing-eye',
  圣灵: 'holy-symbol', 执政官: 'scales', 权天使: 'winged-scepter', 圣甲: 'breastplate',
  // tower 10
  魔将: 'horned-helm', 恶鬼: 'imp', 魔龙: 'dragon-breath', 地狱犬: 'hound', 梦魔: 'imp-laugh',
  魔像: 'rock-golem', 魔狼: 'werewolf', 炎魔: 'flame-claws', 魔蛛: 'spider-face',
  魔王卫: 'overlord-helm', 魔眼: 'evil-eyes', 魔蝎: 'scorpion', 魔尊: 'daemon-skull',
  魔猿: 'gorilla',
  // dungeon bosses
  守财奴: 'coins-pile', 巨像: 'golem-head', 铸币龙王: 'spiked-dragon-head',
  遗迹守望者: 'guarded-tower', 神器之灵: 'glowing-artifact', 陨星魔神: 'meteor-impact',
};

// Equipment imageId -> icon. Ids are (slot + 1) * 1,000,000 + grade + 1,
// and 8 the promoted (mythic) piece. The colour follows the grade, which
// the quality names echo (破旧 … 传说, 神话 for the promoted piece).
const EQUIPMENT = {
  1000001: 'sleeveless-jacket', 1000002: 'leather-armor', 1000003: 'chain-mail',
  1000004: 'breastplate', 1000005: 'scale-mail', 1000006: 'chest-armor', 1000008: 'layered-armor',
  2000001: 'broadsword', 2000002: 'sparkling-sabre', 2000003: 'shining-sword',
  2000004: 'barbed-spear', 2000005: 'relic-blade', 2000006: 'winged-sword', 2000008: 'zeus-sword',
  3000001: 'round-shield', 3000002: 'bordered-shield', 3000003: 'shield',
  3000004: 'turtle-shell', 3000005: 'dragon-shield', 3000006: 'templar-shield',
  3000008: 'winged-shield',
  4000001: 'ring', 4000002: 'engagement-ring', 4000003: 'diamond-ring', 4000004: 'globe-ring',
  4000005: 'power-ring', 4000006: 'big-diamond-ring', 4000008: 'swirl-ring',
  5000001: 'sandal', 5000002: 'leather-boot', 5000003: 'wingfoot', 5000004: 'boots',
  5000005: 'metal-boot', 5000006: 'sonic-shoes', 5000008: 'steeltoe-boots',
};
const GRADE_COLOUR = { 1: 0, 2: 1, 3: 2, 4: 3, 5: 4, 6: 5, 8: 7 };

// Materials by imageId: the seven star hearts and the five enhancement
// stones; colour from the row's quality.
const MATERIALS = {
  40001: 'glass-heart', 40002: 'glass-heart', 40003: 'glass-heart', 40004: 'glass-heart',
  40005: 'glass-heart', 40006: 'glass-heart', 40007: 'glass-heart',
  40008: 'ore', 40009: 'ore', 40010: 'ore', 40011: 'ore', 40012: 'ore',
};

// Artifacts by shenQiId; colour from their frame's quality.
const ARTIFACTS = {
  5001: 'flying-flag', 5002: 'scroll-unfurled', 5003: 'mountains', 5004: 'feather',
  5005: 'meditation', 5006: 'bloody-sword', 5007: 'spell-book', 5008: 'holy-grail',
  5009: 'cape', 5010: 'sands-of-time',
};

// Shop goods by shangPinId; colour from their frame's quality unless the
// good names its metal.
const GOODS = {
  50101: ['chest', '#D8D8D8'], 50102: ['open-treasure-chest', '#9FC8FF'],
  50201: ['locked-chest', '#FFD54F'], 50202: ['calendar'], 50203: ['backpack'],
  50204: ['magic-portal'], 50301: ['perspective-dice-six-faces-random'],
  50302: ['ancient-sword'], 50303: ['crystal-shine'], 50304: ['rune-stone'],
  50305: ['upgrade'],
};

// Buff icon paths as the buffs set them (src/buffs).
const BUFFS = {
  'Icon/buff/21001': ['bleeding-wound', '#E53935'], // 流血
  'Icon/buff/21002': ['poison-bottle', '#76D03A'], // 中毒
  'Icon/buff/21003': ['flame', '#FF8A1F'], // 燃烧
  'Icon/buff/21006': ['snowflake-1', '#81D4FA'], // 冰缓
  'Icon/buff/21007': ['blindfold', '#BDBDBD'], // 失明
  'Icon/buff/21008': ['armor-downgrade', '#D7A86E'], // 破甲
  'Icon/buff/21009': ['shield-disabled', '#B39DDB'], // 魔抗损毁
  'Icon/buff/21011': ['snail', '#80CBC4'], // 减速
  'Icon/buff/21012': ['sword-break', '#CFD8DC'], // 武器损毁
  'Icon/buff/1036': ['plain-dagger', '#85FF64'], // 借来的短剑
  'Icon/buff/Feast': ['hot-meal', '#FFB74D'], // 盛宴
  'Icon/buff/Darius_PassiveBuff': ['dripping-blade', '#E53935'], // 流血, 被点燃
};

const HERO = ['visored-helm', '#FFD27F'];
// A save's default portrait id shows the hero too.
const HERO_ALIASES = ['hero', 'icon/1010001'];
const FALLBACK = ['help', '#FF4FD8'];

// ---------------------------------------------------------------------------

function parseCsv(text) {
  const rows = [];
  let row = [];
  let cell = '';
  let quoted = false;
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') {
        cell += '"';
        ++i;
      } else if (c === '"') {
        quoted = false;
      } else {
        cell += c;
      }
    } else if (c === '"') {
      quoted = true;
    } else if (c === ',') {
      row.push(cell);
      cell = '';
    } else if (c === '\n' || c === '\r') {
      if (c === '\r' && text[i + 1] === '\n') ++i;
      row.push(cell);
      rows.push(row);
      row = [];
      cell = '';
    } else {
      cell += c;
    }
  }
  if (cell !== '' || row.length > 0) {
    row.push(cell);
    rows.push(row);
  }
  const [header, ...body] = rows.filter((r) => r.length > 1 || r[0] !== '');
  return body.map((r) => Object.fromEntries(header.map((h, i) => [h, r[i]])));
}

function table(name) {
  return parseCsv(fs.readFileSync(path.join(tablesDir, `${name}.csv`), 'utf8'));
}

function iconBody(name) {
  const icon = iconSet.icons[name] ?? iconSet.icons[iconSet.aliases?.[name]?.parent];
  if (!icon) throw new Error(`game-icons has no icon "${name}"`);
  const paths = [...icon.body.matchAll(/\sd="([^"]+)"/g)].map((m) => m[1]);
  if (paths.length === 0) throw new Error(`icon "${name}" has no path`);
  return paths;
}

function mix(hex, target, t) {
  const v = parseInt(hex.slice(1), 16);
  const ch = [(v >> 16) & 255, (v >> 8) & 255, v & 255].map((c) => Math.round(c + (target - c) * t));
  return `#${ch.map((c) => c.toString(16).padStart(2, '0')).join('')}`.toUpperCase();
}

// A silhouette with a dark outline underneath and a top-lit gradient, so it
// reads on dark panels and inside bright frames alike.
function iconSvg(name, colour) {
  const d = iconBody(name).join(' ');
  const size = iconSet.width ?? 512;
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${size}" height="${size}" viewBox="0 0 ${size} ${size}">
<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="${mix(colour, 255, 0.45)}"/><stop offset="0.55" stop-color="${colour}"/><stop offset="1" stop-color="${mix(colour, 0, 0.35)}"/>
</linearGradient></defs>
<path d="${d}" fill="#141414" stroke="#141414" stroke-width="14" stroke-linejoin="round"/>
<path d="${d}" fill="url(#g)"/>
</svg>
`;
}

// A rounded frame in the quality colour; monster frames add corner studs so
// a codex portrait never looks like an item.
function frameSvg(colour, monster) {
  const studs = monster
    ? [[14, 14], [114, 14], [14, 114], [114, 114]]
        .map(([x, y]) => `<circle cx="${x}" cy="${y}" r="6" fill="${colour}" stroke="#141414" stroke-width="2"/>`)
        .join('\n')
    : '';
  return `<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">
<defs><linearGradient id="b" x1="0" y1="0" x2="1" y2="1">
<stop offset="0" stop-color="${mix(colour, 255, 0.5)}"/><stop offset="0.5" stop-color="${colour}"/><stop offset="1" stop-color="${mix(colour, 0, 0.4)}"/>
</linearGradient></defs>
<rect x="4" y="4" width="120" height="120" rx="18" fill="${mix(colour, 0, 0.8)}" fill-opacity="0.55"/>
<rect x="6" y="6" width="116" height="116" rx="16" fill="none" stroke="url(#b)" stroke-width="8"/>
<rect x="13" y="13" width="102" height="102" rx="10" fill="none" stroke="${colour}" stroke-opacity="0.45" stroke-width="2"/>
${studs}
</svg>
`;
}

// ---------------------------------------------------------------------------

const files = new Map(); // file name -> svg text
const index = new Map(); // picture path -> file name
const used = new Set(); // game-icons names

// Shorter file names for a few shapes; the shape itself keeps its set name.
const FILE_NAMES = {
  'perspective-dice-six-faces-random': 'dice-random',
  spectre: 'wraith-ghost',
};

function addIcon(picturePath, name, colour) {
  const file = `${FILE_NAMES[name] ?? name}-${colour.slice(1).toLowerCase()}.svg`;
  if (!files.has(file)) files.set(file, iconSvg(name, colour));
  used.add(name);
  setPath(picturePath, file);
}

function setPath(picturePath, file) {
  const before = index.get(picturePath);
  if (before !== undefined && before !== file) {
    throw new Error(`${picturePath} is mapped twice (${before}, ${file})`);
  }
  index.set(picturePath, file);
}

function frameColour(frameId) {
  const q = Number(frameId) - ITEM_FRAME_BASE;
  if (!(q in QUALITY)) throw new Error(`frame ${frameId} is no item quality frame`);
  return QUALITY[q];
}

// Ordinary and rare names end with their creature (adjective or title
// first), elites and bosses start with it; an adjective may itself be a
// creature word (天使圣徒), so the end is tried first.
function creatureOf(name) {
  for (const fits of [(w) => name.endsWith(w), (w) => name.startsWith(w)]) {
    const words = Object.keys(CREATURES).filter(fits);
    if (words.length > 0) return words.reduce((a, b) => (b.length > a.length ? b : a));
  }
  return null;
}

function monsterColour(id) {
  if (id >= 1200000) {
    const base = Math.floor((id - 1200000) / 10) * 10 + 1200000;
    return DUNGEON_COLOURS[base] ?? DUNGEON_COLOURS[1200000];
  }
  const tower = Math.floor((id - 1000000) / 10000);
  const colour = TOWER_COLOURS[tower];
  if (!colour) throw new Error(`monster ${id} lies in no tower`);
  return colour;
}

const unplaced = [];
for (const m of table('GuaiWuShuJu')) {
  const id = Number(m.Id);
  const creature = creatureOf(m.name);
  if (!creature) {
    unplaced.push(`${m.Id} ${m.name}`);
    continue;
  }
  addIcon(`icon/${id}`, CREATURES[creature], monsterColour(id));
}
if (unplaced.length > 0) {
  throw new Error(`no creature picture for:\n  ${unplaced.join('\n  ')}`);
}

const missing = [];
const need = (map, key, what) => {
  if (!(key in map)) missing.push(`${what} ${key}`);
  return map[key];
};

for (const row of table('ZhuangBeiDengJieXiangGuan')) {
  const id = Number(row.imageId);
  const name = need(EQUIPMENT, id, 'equipment image');
  if (name) addIcon(`icon/${id}`, name, QUALITY[GRADE_COLOUR[id % 10]]);
}
// Promotion swaps grade-4 icons for the x000008 ones, which the grade-6
// rows name as well; keep them even if those rows ever go.
for (const [id, name] of Object.entries(EQUIPMENT)) {
  addIcon(`icon/${id}`, name, QUALITY[GRADE_COLOUR[Number(id) % 10]]);
}

for (const row of table('CaiLiaoBiao')) {
  const name = need(MATERIALS, row.imageId, 'material image');
  if (name) addIcon(`icon/${row.imageId}`, name, QUALITY[Number(row.pinZhi)]);
}

for (const row of table('ShenQiBiao')) {
  const name = need(ARTIFACTS, row.shenQiId, 'artifact');
  if (name) addIcon(`icon/${row.shenQiId}`, name, frameColour(row.shenQiwaiKuangId));
}

for (const row of table('ShangPinBiao')) {
  const good = need(GOODS, row.shangPinId, 'shop good');
  if (good) addIcon(`icon/${row.shangPinId}`, good[0], good[1] ?? frameColour(row.shangPinWaiKuangId));
}

// Every buff icon path in the buff sources must have a picture.
const buffDir = path.join(repo, 'src', 'buffs');
for (const f of fs.readdirSync(buffDir).filter((n) => n.endsWith('.cpp'))) {
  const text = fs.readFileSync(path.join(buffDir, f), 'utf8');
  for (const m of text.matchAll(/"(Icon\/buff\/[^"]+)"/g)) need(BUFFS, m[1], 'buff icon');
}
for (const [p, [name, colour]] of Object.entries(BUFFS)) addIcon(p, name, colour);

if (missing.length > 0) throw new Error(`no picture for:\n  ${missing.join('\n  ')}`);

for (const p of HERO_ALIASES) addIcon(p, HERO[0], HERO[1]);

QUALITY.forEach((colour, q) => {
  const file = `frame-${ITEM_FRAME_BASE + q}.svg`;
  files.set(file, frameSvg(colour, false));
  setPath(`icon/${ITEM_FRAME_BASE + q}`, file);
});
MONSTER_QUALITY.forEach((colour, q) => {
  const file = `frame-${MONSTER_FRAME_BASE + q}.svg`;
  files.set(file, frameSvg(colour, true));
  setPath(`icon/${MONSTER_FRAME_BASE + q}`, file);
});

const fallbackFile = 'fallback.svg';
files.set(fallbackFile, iconSvg(FALLBACK[0], FALLBACK[1]));
used.add(FALLBACK[0]);

// ---------------------------------------------------------------------------

fs.rmSync(svgDir, { recursive: true, force: true });
fs.mkdirSync(svgDir, { recursive: true });
for (const [file, text] of [...files].sort()) fs.writeFileSync(path.join(svgDir, file), text);

const lines = [
  '# Generated by app/window/tools/make_icons.mjs: picture path, then its file in svg/.',
  `# fallback ${fallbackFile}`,
  ...[...index].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0)).map(([p, f]) => `${p}\t${f}`),
];
fs.writeFileSync(path.join(outDir, 'index.txt'), `${lines.join('\n')}\n`);

const credits = [
  `Icons: ${iconInfo.name}, by ${iconInfo.author.name} (${iconInfo.author.url}),`,
  `licensed ${iconInfo.license.title} (${iconInfo.license.url}).`,
  'Recoloured and outlined for the game.',
  `Icons used: ${[...used].sort().join(', ')}.`,
];
fs.writeFileSync(path.join(outDir, 'credits.txt'), `${credits.join('\n')}\n`);

let bytes = 0;
for (const text of files.values()) bytes += Buffer.byteLength(text);
console.log(`${index.size} picture paths, ${files.size} SVG files, ${(bytes / 1024).toFixed(0)} KiB, ` +
  `${used.size} game-icons shapes`);
