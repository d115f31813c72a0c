// Benchmark peer: the routes bench/server/run.sh measures (sign-up, login, account, update, time and
// the wristband upload), with the same paths, headers, bodies and statuses as the backend, written the
// way a small Express 4 service on better-sqlite3 usually is. SQLite in WAL mode with synchronous=FULL:
// every write is durable before its reply, as the backend's are. Used for comparison only.
//   node server.js DATABASE_FILE   (prints "listening on 127.0.0.1:PORT" once it serves)
'use strict';
const express = require('express');
const {
  now, sha256, randomToken, fail, ok, hashPassword, passwordMatches, startingProfile, localParts, serverTime,
  isObject, wristbandDay,
} = require('./common');
const Database = require('better-sqlite3');

const db = new Database(process.argv[2] || 'peer.db');
db.pragma('journal_mode = WAL');
db.pragma('synchronous = FULL');
db.exec(`
CREATE TABLE IF NOT EXISTS users(id INTEGER PRIMARY KEY, name TEXT NOT NULL, email TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL, created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS profiles(user_id INTEGER PRIMARY KEY REFERENCES users(id), body TEXT NOT NULL,
  updated_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS auth_tokens(hash TEXT PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id),
  expires_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS wristband_days(user_id INTEGER NOT NULL REFERENCES users(id), day TEXT NOT NULL,
  steps INTEGER NOT NULL, distance REAL NOT NULL, calories REAL NOT NULL, sleep_duration REAL NOT NULL,
  deep_sleep REAL NOT NULL, light_sleep REAL NOT NULL, interruptions INTEGER NOT NULL,
  sleep_rating REAL NOT NULL, PRIMARY KEY(user_id, day));
`);

const AUTH_LIFETIME = 3600;
const MAX_PROFILE = 64 * 1024;

const q = {
  insertUser: db.prepare('INSERT INTO users(name, email, password_hash, created_at) VALUES (?, ?, ?, ?)'),
  userByEmail: db.prepare('SELECT id, name, email, password_hash FROM users WHERE email = ?'),
  userById: db.prepare('SELECT id, name, email FROM users WHERE id = ?'),
  insertToken: db.prepare('INSERT INTO auth_tokens(hash, user_id, expires_at) VALUES (?, ?, ?)'),
  token: db.prepare('SELECT user_id, expires_at FROM auth_tokens WHERE hash = ?'),
  profile: db.prepare('SELECT body FROM profiles WHERE user_id = ?'),
  putProfile: db.prepare(`INSERT INTO profiles(user_id, body, updated_at) VALUES (?, ?, ?)
    ON CONFLICT(user_id) DO UPDATE SET body = excluded.body, updated_at = excluded.updated_at`),
  addDay: db.prepare(`INSERT INTO wristband_days VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)
    ON CONFLICT(user_id, day) DO UPDATE SET steps = steps + excluded.steps,
      distance = distance + excluded.distance, calories = calories + excluded.calories,
      sleep_duration = excluded.sleep_duration, deep_sleep = excluded.deep_sleep,
      light_sleep = excluded.light_sleep, interruptions = excluded.interruptions,
      sleep_rating = excluded.sleep_rating`),
};

function authenticate(req, res) {
  const token = req.get('auth');
  if (!token) { fail(res, 401, 'missing auth token'); return null; }
  const row = q.token.get(sha256(token));
  if (!row) { fail(res, 401, 'unknown token'); return null; }
  if (now() >= row.expires_at) { fail(res, 401, 'token expired'); return null; }
  return row.user_id;
}

const app = express();
app.disable('x-powered-by');
app.use(express.json({ limit: '64kb', type: 'application/json' }));
app.use((err, req, res, next) => (err ? fail(res, err.status || 400, 'body must be a JSON object') : next()));

app.post('/v1/users/signup', (req, res) => {
  const { name, email, password } = req.body || {};
  if (typeof name !== 'string' || typeof email !== 'string' || typeof password !== 'string') {
    return fail(res, 400, 'name, email and password must be strings');
  }
  if (password.length < 8) return fail(res, 400, 'password too short');
  if (q.userByEmail.get(email)) return fail(res, 409, 'e-mail already registered');
  const info = q.insertUser.run(name, email, hashPassword(password), now());
  q.putProfile.run(info.lastInsertRowid, JSON.stringify(startingProfile(name, email)), now());
  ok(res);
});

app.post('/v1/users/login', (req, res) => {
  const { email, password } = req.body || {};
  if (typeof email !== 'string' || typeof password !== 'string') {
    return fail(res, 400, 'email and password must be strings');
  }
  const user = q.userByEmail.get(email);
  if (!user || !passwordMatches(password, user.password_hash)) return fail(res, 404, 'wrong e-mail or password');
  const auth = randomToken();
  q.insertToken.run(sha256(auth), user.id, now() + AUTH_LIFETIME);
  res.set({ auth, rauth: randomToken(), encrypted: randomToken(), 'Cache-Control': 'no-store' });
  ok(res);
});

app.get('/v1/users/account', (req, res) => {
  const userId = authenticate(req, res);
  if (userId === null) return;
  const row = q.profile.get(userId);
  if (!row) return fail(res, 401, 'account no longer exists');
  res.type('application/json').send(row.body);
});

app.patch('/v1/users/update', (req, res) => {
  const userId = authenticate(req, res);
  if (userId === null) return;
  const profile = req.body;
  if (!isObject(profile)) return fail(res, 400, 'profile must be a JSON object');
  const user = q.userById.get(userId);
  if (!user) return fail(res, 401, 'account no longer exists');
  profile.email = user.email;
  const text = JSON.stringify(profile);
  if (text.length > MAX_PROFILE) return fail(res, 413, 'profile larger than 64 KiB');
  q.putProfile.run(userId, text, now());
  ok(res);
});

app.get('/v1/users/time', serverTime);

app.post('/v1/wristband', (req, res) => {
  const userId = authenticate(req, res);
  if (userId === null) return;
  const day = wristbandDay(req.body);
  if (day.error) return fail(res, 400, day.error);
  q.addDay.run(userId, localParts().date, ...day.values);
  ok(res);
});

app.use((req, res) => fail(res, 404, 'no such path'));

const server = app.listen(0, '127.0.0.1', () => {
  console.log(`listening on 127.0.0.1:${server.address().port}`);
});
process.on('SIGTERM', () => server.close(() => { db.close(); process.exit(0); }));
