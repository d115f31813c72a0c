// What both benchmark peers share: their routes' helpers, the starting profile of a new account and
// the server's time of day. Used for comparison only.
'use strict';
const crypto = require('crypto');

const ZONE = 'America/Mexico_City';

const now = () => Math.floor(Date.now() / 1000);
const sha256 = (text) => crypto.createHash('sha256').update(text).digest('hex');
const randomToken = () => crypto.randomBytes(32).toString('base64url');
const fail = (res, status, message) => res.status(status).json({ code: status, message });
const ok = (res) => res.status(200).json({ code: 200, message: 'OK' });

function hashPassword(password) {
  const salt = crypto.randomBytes(16);
  return salt.toString('hex') + ':' + crypto.scryptSync(password, salt, 32).toString('hex');
}

function passwordMatches(password, stored) {
  const [salt, hash] = stored.split(':');
  const got = crypto.scryptSync(password, Buffer.from(salt, 'hex'), 32);
  return crypto.timingSafeEqual(got, Buffer.from(hash, 'hex'));
}

function startingProfile(name, email) {
  return {
    name, lastname: '', gender: '', age: 0, email, wristBandMac: '', currentLevel: 0, totalExp: 0, team: '',
    coins: 100, gems: 0, accountStatus: 0,
    avatar: { nickName: 'Avatar', rank: 1, gender: 0, hairStyle: 0, currentEnergy: 4.0, skinTone: 0, skin: 0,
      itemSlot: 0 },
    medalConditions: { steps: 0, sleepRating: 0.0, avatarRank: '', levelsPlayed: 0, beatedEnemies: 0,
      beatedRodiri: 0, beatedZorariz: 0, beatedVivired: 0, collectedMedals: 0 },
    hairStyles: [{ itemID: 0 }], equipment: [{ itemID: 0 }], inventory: [],
    map: { levels: [], currentLevelSections: [], currentMapIndex: 0, currentLevel: 0, playerCurrentPos: 0,
      currentVillain: 0, nextVillain: 1, difficulty: 0 },
    rewards: [], medals: [], config: { notifications: true, musicVolume: 1.0, soundVolume: 1.0 },
  };
}

const dateFormat = new Intl.DateTimeFormat('en-CA', {
  timeZone: ZONE, year: 'numeric', month: '2-digit', day: '2-digit', hour: '2-digit', minute: '2-digit',
  second: '2-digit', hourCycle: 'h23',
});
function localParts() {
  const p = Object.fromEntries(dateFormat.formatToParts(new Date()).map((x) => [x.type, x.value]));
  return { date: `${p.year}-${p.month}-${p.day}`, time: `${p.hour}:${p.minute}:${p.second}` };
}

function serverTime(req, res) {
  const t = localParts();
  res.json({ TimeMx: `${t.date}/${t.time}`, TimeTzMx: ZONE, code: 200, message: 'OK',
    description: `server date and time of day in ${ZONE}` });
}

// A wristband day's body as the row to store (steps, distance, calories, then the five sleep values),
// or the message of the 400 that refuses it.
const isObject = (v) => v !== null && typeof v === 'object' && !Array.isArray(v);
const number = (v) => typeof v === 'number' && Number.isFinite(v) && v >= 0;
function wristbandDay(b) {
  if (!isObject(b)) return { error: 'body must be a JSON object' };
  if (!Number.isInteger(b.steps) || !number(b.distance) || !number(b.calories) || b.steps < 0) {
    return { error: 'steps must be an integer, distance and calories numbers' };
  }
  const s = isObject(b.sleepData) ? b.sleepData : {};
  const sleep = [s.sleepDuration, s.deepSleep, s.lightSleep, s.interruptions, s.sleepRating].map((v) => v ?? 0);
  if (!sleep.every(number)) return { error: 'sleep values must be numbers' };
  return { values: [b.steps, b.distance, b.calories, ...sleep] };
}

module.exports = {
  now, sha256, randomToken, fail, ok, hashPassword, passwordMatches, startingProfile, localParts, serverTime,
  isObject, wristbandDay,
};
