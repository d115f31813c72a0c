// Benchmark peer on PostgreSQL: the routes of server.js (sign-up, login, account, update, time and the
// wristband upload) with the same paths, headers, bodies and statuses, written the way a small Express 4
// service on node-postgres usually is: one pool of connections (node-postgres' default of 10), named
// prepared statements, each write one autocommitted statement. synchronous_commit stays on, so every
// write is durable before its reply, as the backend's are. Used for comparison only.
//   PGHOST=... PGPORT=... PGUSER=... PGDATABASE=... node server-pg.js
//   (prints "listening on 127.0.0.1:PORT" once it serves)
'use strict';
const express = require('express');
const {
  now, sha256, randomToken, fail, ok, hashPassword, passwordMatches, startingProfile, localParts, serverTime,
  isObject, wristbandDay,
} = require('./common');
const { Pool } = require('pg');

const pool = new Pool({ max: Number(process.env.PEER_POOL_SIZE || 10) });

const SCHEMA = `
CREATE TABLE IF NOT EXISTS users(id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, name TEXT NOT NULL,
  email TEXT NOT NULL UNIQUE, password_hash TEXT NOT NULL, created_at BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS profiles(user_id BIGINT PRIMARY KEY REFERENCES users(id), body TEXT NOT NULL,
  updated_at BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS auth_tokens(hash TEXT PRIMARY KEY, user_id BIGINT NOT NULL REFERENCES users(id),
  expires_at BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS wristband_days(user_id BIGINT NOT NULL REFERENCES users(id), day TEXT NOT NULL,
  steps BIGINT NOT NULL, distance DOUBLE PRECISION NOT NULL, calories DOUBLE PRECISION NOT NULL,
  sleep_duration DOUBLE PRECISION NOT NULL, deep_sleep DOUBLE PRECISION NOT NULL,
  light_sleep DOUBLE PRECISION NOT NULL, interruptions BIGINT NOT NULL, sleep_rating DOUBLE PRECISION NOT NULL,
  PRIMARY KEY(user_id, day));
`;

const AUTH_LIFETIME = 3600;
const MAX_PROFILE = 64 * 1024;

// Named statements: each pooled connection parses and plans one once, then only binds and runs it.
const statement = (name, text) => (values) => pool.query({ name, text, values });
const q = {
  insertUser: statement('insert_user',
    'INSERT INTO users(name, email, password_hash, created_at) VALUES ($1, $2, $3, $4) RETURNING id'),
  userByEmail: statement('user_by_email', 'SELECT id, name, email, password_hash FROM users WHERE email = $1'),
  userById: statement('user_by_id', 'SELECT id, name, email FROM users WHERE id = $1'),
  insertToken: statement('insert_token', 'INSERT INTO auth_tokens(hash, user_id, expires_at) VALUES ($1, $2, $3)'),
  token: statement('token', 'SELECT user_id, expires_at FROM auth_tokens WHERE hash = $1'),
  profile: statement('profile', 'SELECT body FROM profiles WHERE user_id = $1'),
  putProfile: statement('put_profile', `INSERT INTO profiles(user_id, body, updated_at) VALUES ($1, $2, $3)
    ON CONFLICT(user_id) DO UPDATE SET body = excluded.body, updated_at = excluded.updated_at`),
  addDay: statement('add_day', `INSERT INTO wristband_days VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)
    ON CONFLICT(user_id, day) DO UPDATE SET steps = wristband_days.steps + excluded.steps,
      distance = wristband_days.distance + excluded.distance,
      calories = wristband_days.calories + excluded.calories,
      sleep_duration = excluded.sleep_duration, deep_sleep = excluded.deep_sleep,
      light_sleep = excluded.light_sleep, interruptions = excluded.interruptions,
      sleep_rating = excluded.sleep_rating`),
};

// The token's account id, or null once a refusal has been sent.
async function authenticate(req, res) {
  const token = req.get('auth');
  if (!token) { fail(res, 401, 'missing auth token'); return null; }
  const { rows } = await q.token([sha256(token)]);
  if (rows.length === 0) { fail(res, 401, 'unknown token'); return null; }
  if (now() >= Number(rows[0].expires_at)) { fail(res, 401, 'token expired'); return null; }
  return rows[0].user_id;
}

// Express 4 does not catch a rejected promise: a failed query answers 500 instead of hanging the request.
const route = (handler) => (req, res) => handler(req, res).catch((err) => {
  console.error(err);
  if (!res.headersSent) fail(res, 500, 'internal error');
});

const app = express();
app.disable('x-powered-by');
app.use(express.json({ limit: '64kb', type: 'application/json' }));
app.use((err, req, res, next) => (err ? fail(res, err.status || 400, 'body must be a JSON object') : next()));

app.post('/v1/users/signup', route(async (req, res) => {
  const { name, email, password } = req.body || {};
  if (typeof name !== 'string' || typeof email !== 'string' || typeof password !== 'string') {
    return fail(res, 400, 'name, email and password must be strings');
  }
  if (password.length < 8) return fail(res, 400, 'password too short');
  if ((await q.userByEmail([email])).rows.length > 0) return fail(res, 409, 'e-mail already registered');
  const { rows } = await q.insertUser([name, email, hashPassword(password), now()]);
  await q.putProfile([rows[0].id, JSON.stringify(startingProfile(name, email)), now()]);
  ok(res);
}));

app.post('/v1/users/login', route(async (req, res) => {
  const { email, password } = req.body || {};
  if (typeof email !== 'string' || typeof password !== 'string') {
    return fail(res, 400, 'email and password must be strings');
  }
  const user = (await q.userByEmail([email])).rows[0];
  if (!user || !passwordMatches(password, user.password_hash)) return fail(res, 404, 'wrong e-mail or password');
  const auth = randomToken();
  await q.insertToken([sha256(auth), user.id, now() + AUTH_LIFETIME]);
  res.set({ auth, rauth: randomToken(), encrypted: randomToken(), 'Cache-Control': 'no-store' });
  ok(res);
}));

app.get('/v1/users/account', route(async (req, res) => {
  const userId = await authenticate(req, res);
  if (userId === null) return;
  const row = (await q.profile([userId])).rows[0];
  if (!row) return fail(res, 401, 'account no longer exists');
  res.type('application/json').send(row.body);
}));

app.patch('/v1/users/update', route(async (req, res) => {
  const userId = await authenticate(req, res);
  if (userId === null) return;
  const profile = req.body;
  if (!isObject(profile)) return fail(res, 400, 'profile must be a JSON object');
  const user = (await q.userById([userId])).rows[0];
  if (!user) return fail(res, 401, 'account no longer exists');
  profile.email = user.email;
  const text = JSON.stringify(profile);
  if (text.length > MAX_PROFILE) return fail(res, 413, 'profile larger than 64 KiB');
  await q.putProfile([userId, text, now()]);
  ok(res);
}));

app.get('/v1/users/time', serverTime);

app.post('/v1/wristband', route(async (req, res) => {
  const userId = await authenticate(req, res);
  if (userId === null) return;
  const day = wristbandDay(req.body);
  if (day.error) return fail(res, 400, day.error);
  await q.addDay([userId, localParts().date, ...day.values]);
  ok(res);
}));

app.use((req, res) => fail(res, 404, 'no such path'));

pool.query(SCHEMA).then(() => {
  const server = app.listen(0, '127.0.0.1', () => {
    console.log(`listening on 127.0.0.1:${server.address().port}`);
  });
  process.on('SIGTERM', () => server.close(() => pool.end().then(() => process.exit(0))));
}, (err) => {
  console.error(`cannot create the tables: ${err.message}`);
  process.exit(1);
});
