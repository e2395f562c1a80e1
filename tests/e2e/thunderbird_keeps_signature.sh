#!/usr/bin/env bash
# A real Thunderbird accepts the signature settings that
# `kelvo-cli mail setup thunderbird` writes: a fixture profile with two
# identities is set up, Thunderbird is started headless on it and asked to
# quit, and the prefs.js it wrote back must still hold every identity's
# signature. While Thunderbird runs, the setup must refuse the profile. A
# restore afterwards takes out only the signature values.
#
# Needs thunderbird (bash scripts/install-deps.sh --mail-programs) and a built
# kelvo-cli (build/release, or KELVO_CLI). Exit 0 when all checks pass.
set -euo pipefail
cd "$(dirname "$0")/../.."

cli=${KELVO_CLI:-build/release/src/cli/kelvo-cli}
[ -x "$cli" ] || { echo "no kelvo-cli at $cli: build it first" >&2; exit 2; }
command -v thunderbird >/dev/null || { echo "thunderbird is not installed (scripts/install-deps.sh --mail-programs)" >&2; exit 2; }

work=$(mktemp -d)
tb_pid=""
cleanup() {
  if [ -n "$tb_pid" ] && kill -0 "$tb_pid" 2>/dev/null; then kill "$tb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work/home"
profile="$HOME/.thunderbird/kelvo.test"
mkdir -p "$profile"
printf '[General]\nStartWithLastProfile=1\n\n[Profile0]\nName=test\nIsRelative=1\nPath=kelvo.test\nDefault=1\n' \
  > "$HOME/.thunderbird/profiles.ini"
# Two identities on one account whose server is never reached, local folders,
# and a preference of the user's own that must survive.
cat > "$profile/prefs.js" <<'PREFS'
// Mozilla User Preferences
user_pref("mail.account.account1.identities", "id1,id2");
user_pref("mail.account.account1.server", "server1");
user_pref("mail.account.account2.server", "server2");
user_pref("mail.accountmanager.accounts", "account1,account2");
user_pref("mail.accountmanager.defaultaccount", "account1");
user_pref("mail.accountmanager.localfoldersserver", "server2");
user_pref("mail.identity.id1.fullName", "Ann Example");
user_pref("mail.identity.id1.useremail", "ann@example.invalid");
user_pref("mail.identity.id1.htmlSigFormat", false);
user_pref("mail.identity.id2.fullName", "Ann at Work");
user_pref("mail.identity.id2.useremail", "ann@work.invalid");
user_pref("mail.server.server1.hostname", "mail.example.invalid");
user_pref("mail.server.server1.login_at_startup", false);
user_pref("mail.server.server1.check_new_mail", false);
user_pref("mail.server.server1.type", "imap");
user_pref("mail.server.server1.userName", "ann");
user_pref("mail.server.server2.hostname", "Local Folders");
user_pref("mail.server.server2.type", "none");
user_pref("mail.server.server2.userName", "nobody");
user_pref("mail.shell.checkDefaultClient", false);
user_pref("my.own.setting", "kept by everyone");
PREFS

"$cli" mail setup thunderbird --profile "$profile" --user ann --server https://cards.example/ \
  --description "Ann Example" >/dev/null
cp "$profile/prefs.js" "$work/after-setup.js"

# Marionette lets the test ask Thunderbird to quit the way a person does, so
# that it writes its preferences back.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
echo "user_pref(\"marionette.port\", $port);" > "$profile/user.js"
MOZ_HEADLESS=1 thunderbird --headless --marionette --no-remote -profile "$profile" \
  >"$work/thunderbird.log" 2>&1 &
tb_pid=$!

# A small Marionette client: waits for the port, opens a session, and runs
# the commands given (each a JSON [name, parameters] pair).
cat > "$work/marionette.py" <<'PY'
import json, socket, sys, time
port = int(sys.argv[1])
deadline = time.time() + 120
while True:
    try:
        s = socket.create_connection(("127.0.0.1", port), timeout=5)
        break
    except OSError:
        if time.time() > deadline:
            sys.exit("Thunderbird did not open its Marionette port")
        time.sleep(0.5)
s.settimeout(60)
buf = b""
def read():
    global buf
    while b":" not in buf:
        chunk = s.recv(65536)
        if not chunk:
            return None
        buf += chunk
    size, rest = buf.split(b":", 1)
    while len(rest) < int(size):
        rest += s.recv(65536)
    msg, buf = rest[:int(size)], rest[int(size):]
    return json.loads(msg)
read()  # the greeting
commands = [["WebDriver:NewSession", {"capabilities": {}}]] + [json.loads(c) for c in sys.argv[2:]]
for i, (name, params) in enumerate(commands, 1):
    data = json.dumps([0, i, name, params]).encode()
    s.sendall(str(len(data)).encode() + b":" + data)
    read()
PY
python3 "$work/marionette.py" "$port"
echo "Thunderbird runs"

# While it runs the profile is refused and nothing changes.
if out=$("$cli" mail setup thunderbird --profile "$profile" --user bob 2>&1); then
  echo "FAIL: setup went on while Thunderbird ran" >&2; exit 1
fi
case "$out" in
  *"Close Thunderbird, then press Modify settings again"*) echo "ok: refused while Thunderbird runs" ;;
  *) echo "FAIL: unexpected refusal text: $out" >&2; exit 1 ;;
esac

python3 "$work/marionette.py" "$port" '["Marionette:Quit", {"flags": ["eAttemptQuit"]}]'

for _ in $(seq 1 120); do
  kill -0 "$tb_pid" 2>/dev/null || break
  sleep 0.5
done
if kill -0 "$tb_pid" 2>/dev/null; then
  echo "FAIL: Thunderbird did not quit" >&2; exit 1
fi
wait "$tb_pid" || true
tb_pid=""

if cmp -s "$profile/prefs.js" "$work/after-setup.js"; then
  echo "FAIL: Thunderbird did not write prefs.js back" >&2; exit 1
fi
python3 - "$profile/prefs.js" <<'PY'
import json, re, sys
text = open(sys.argv[1], encoding="utf-8").read()
prefs = {}
for m in re.finditer(r'user_pref\("([^"]+)", (.*)\);\n', text):
    prefs[m.group(1)] = json.loads(m.group(2))
failed = False
def want(name, check, what):
    global failed
    value = prefs.get(name)
    if value is None or not check(value):
        print(f"FAIL: {name} is {value!r}, wanted {what}", file=sys.stderr)
        failed = True
for ident in ("id1", "id2"):
    p = f"mail.identity.{ident}."
    want(p + "htmlSigFormat", lambda v: v is True, "true")
    want(p + "compose_html", lambda v: v is True, "true")
    want(p + "attach_signature", lambda v: v is False, "false")
    want(p + "htmlSigText",
         lambda v: "https://cards.example/?bizcard=ann" in v and 'moz-do-not-send="true"' in v,
         "the card signature with linked images")
want("my.own.setting", lambda v: v == "kept by everyone", "the user's own value")
if failed:
    sys.exit(1)
print("ok: Thunderbird kept the signature of both identities in the prefs.js it wrote")
PY

# The same setup again finds nothing to change in what Thunderbird wrote.
again=$("$cli" mail setup thunderbird --profile "$profile" --user ann --server https://cards.example/ \
  --description "Ann Example")
if [ "$again" != "nothing to change in $profile" ]; then
  echo "FAIL: a second setup changed: $again" >&2; exit 1
fi
echo "ok: a second setup changes nothing"

# Restoring after Thunderbird wrote the file takes out only the signature
# values and keeps what Thunderbird added.
cp "$profile/prefs.js" "$work/written-by-thunderbird.js"
"$cli" mail restore thunderbird --profile "$profile" >/dev/null
python3 - "$work/written-by-thunderbird.js" "$profile/prefs.js" <<'PY'
import json, re, sys
def prefs(path):
    text = open(path, encoding="utf-8").read()
    return {m.group(1): json.loads(m.group(2))
            for m in re.finditer(r'user_pref\("([^"]+)", (.*)\);\n', text)}
written, restored = prefs(sys.argv[1]), prefs(sys.argv[2])
signature = re.compile(r"mail\.identity\.id[12]\.(htmlSigFormat|htmlSigText|attach_signature|compose_html)$")
wanted = {k: v for k, v in written.items() if not signature.match(k)}
wanted["mail.identity.id1.htmlSigFormat"] = False
if restored != wanted:
    extra = {k: restored.get(k) for k in set(restored) ^ set(wanted) | {k for k in wanted if restored.get(k) != wanted[k]}}
    sys.exit(f"FAIL: restore left {extra!r}")
print("ok: restore put the signature values back and kept what Thunderbird wrote")
PY
