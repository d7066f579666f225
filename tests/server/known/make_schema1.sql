-- A database of schema version 1 holding the rows a server of 1f14ea7 wrote (see README.md).
-- Run in this folder: sqlite3 schema1.sqlite3 < make_schema1.sql (with the server's file as made.sqlite3).
PRAGMA page_size = 512;
CREATE TABLE IF NOT EXISTS schema_version (version INTEGER PRIMARY KEY);
-- Step 1 of server/migrations.cpp, as released:
CREATE TABLE players ( id TEXT PRIMARY KEY, alias TEXT NOT NULL, token_hash TEXT NOT NULL, friend_code TEXT NOT NULL UNIQUE, created_at BIGINT NOT NULL);
CREATE TABLE friends ( player_id TEXT NOT NULL REFERENCES players(id), friend_id TEXT NOT NULL REFERENCES players(id), PRIMARY KEY (player_id, friend_id));
CREATE TABLE scores ( leaderboard TEXT NOT NULL, player_id TEXT NOT NULL REFERENCES players(id), value BIGINT NOT NULL, verified INTEGER NOT NULL, updated_at BIGINT NOT NULL, PRIMARY KEY (leaderboard, player_id));
CREATE INDEX scores_by_value ON scores (leaderboard, value);
CREATE TABLE achievements ( player_id TEXT NOT NULL REFERENCES players(id), identifier TEXT NOT NULL, percent DOUBLE PRECISION NOT NULL, PRIMARY KEY (player_id, identifier));
CREATE TABLE receipts ( player_id TEXT NOT NULL, key TEXT NOT NULL, response TEXT NOT NULL, created_at BIGINT NOT NULL, PRIMARY KEY (player_id, key));
INSERT INTO schema_version (version) VALUES (1);
ATTACH 'made.sqlite3' AS made;
INSERT INTO players SELECT * FROM made.players;
INSERT INTO friends SELECT * FROM made.friends;
INSERT INTO scores SELECT * FROM made.scores;
INSERT INTO achievements SELECT * FROM made.achievements;
INSERT INTO receipts SELECT * FROM made.receipts;
DETACH made;
VACUUM;
