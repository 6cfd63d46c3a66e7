#!/bin/sh
# Run by debian_system_test.sh inside the booted container, as root under systemd: what an
# administrator does with the server package, each step checked. Exits non-zero at the first
# step that goes wrong, saying which.
# Usage: boot_check.sh SERVER_DEB
set -eu
deb=$1
state=/var/lib/private/kov13000
link=/etc/systemd/system/multi-user.target.wants/kov_appserver.service
step() { echo "== $*"; }
fail() { echo "FALHA: $*"; exit 1; }
expect() { # expect WHAT COMMAND...: COMMAND's output must be WHAT
  want=$1
  shift
  got=$("$@" 2>&1) || true
  [ "$got" = "$want" ] || fail "$*: '$got', esperado '$want'"
}

step "instalação com apt: nada habilitado nem iniciado"
apt-get install -y -q "$deb" >/tmp/apt.log 2>&1 || { cat /tmp/apt.log; fail "apt-get install"; }
expect disabled systemctl is-enabled kov_appserver.service
expect disabled systemctl is-enabled kov_appserver-backup.timer
expect inactive systemctl is-active kov_appserver.service

step "o serviço parte (Type=notify) e atende o kov_ferioper, que acha o banco geral em /etc"
systemctl start kov_appserver.service || { journalctl -u kov_appserver --no-pager; fail "start"; }
expect active systemctl is-active kov_appserver.service
[ -f "$state/kov13000.sqlite" ] || fail "banco fora de $state"
# The general database, with the demo's operators, made by a server of its own on a free port.
mkdir -p /srv/kov13000
kov_appserver --database sqlite:/srv/kov13000/geral.sqlite --demo-data --port 0 2>/tmp/geral.log &
demo=$!
for _ in $(seq 1 100); do grep -q 'listening on' /tmp/geral.log && break; sleep 0.1; done
kill "$demo"
wait "$demo" || true
grep -q 'listening on' /tmp/geral.log || fail "banco geral: $(cat /tmp/geral.log)"
echo 'banco = sqlite:/srv/kov13000/geral.sqlite' >/etc/kov13000/kov_host.conf
kov_ferioper aplicar --feriados 2026 --todos >/tmp/aplicar.log 2>&1 ||
  fail "kov_ferioper aplicar: $(cat /tmp/aplicar.log)"
kov_ferioper exportar 000000000001 --ano 2026 >/tmp/export.ics || fail "kov_ferioper exportar"
grep -q 'SUMMARY:Tiradentes' /tmp/export.ics || fail "dias no serviço: $(cat /tmp/export.ics)"

step "cópia de segurança pela unidade do temporizador, duas gerações"
systemctl start kov_appserver-backup.service
sleep 1.1
systemctl start kov_appserver-backup.service
copies=$(ls "$state/backups" | grep -c '^kov13000-[0-9]\{8\}T[0-9]\{6\}Z\.sqlite$' || true)
[ "$copies" = 2 ] || fail "cópias em $state/backups: $(ls "$state/backups")"
journalctl -u kov_appserver-backup --no-pager | grep -q 'Cópia gravada em /var/lib/kov13000/backups/' ||
  fail "journal da cópia: $(journalctl -u kov_appserver-backup --no-pager | tail -5)"

step "atualização com o serviço rodando: reiniciado"
before=$(systemctl show -p MainPID --value kov_appserver.service)
apt-get install -y -q --reinstall "$deb" >/tmp/apt.log 2>&1 || { cat /tmp/apt.log; fail "reinstall"; }
expect active systemctl is-active kov_appserver.service
after=$(systemctl show -p MainPID --value kov_appserver.service)
[ "$before" != "$after" ] || fail "o serviço não foi reiniciado na atualização"

step "habilitado, removido e reinstalado: o estado e os dados ficam"
systemctl enable kov_appserver.service kov_appserver-backup.timer 2>/dev/null
apt-get remove -y -q kov13000-servidor >/tmp/apt.log 2>&1 || { cat /tmp/apt.log; fail "remove"; }
systemctl is-active --quiet kov_appserver.service && fail "o serviço ficou rodando após a remoção"
[ -L "$link" ] || fail "a remoção apagou a habilitação"
[ -f "$state/kov13000.sqlite" ] || fail "a remoção apagou o banco"
apt-get install -y -q "$deb" >/tmp/apt.log 2>&1 || { cat /tmp/apt.log; fail "reinstalação"; }
expect enabled systemctl is-enabled kov_appserver.service
expect enabled systemctl is-enabled kov_appserver-backup.timer

step "purge: habilitação apagada, dados mantidos, e o administrador avisado"
apt-get purge -y -q kov13000-servidor >/tmp/purge.log 2>&1 || { cat /tmp/purge.log; fail "purge"; }
grep -q 'NÃO foram apagados' /tmp/purge.log || fail "purge calado: $(cat /tmp/purge.log)"
grep -q '/var/lib/kov13000' /tmp/purge.log || fail "purge não diz onde ficaram os dados"
[ ! -e "$link" ] && [ ! -L "$link" ] || fail "purge deixou $link"
[ -f "$state/kov13000.sqlite" ] || fail "purge apagou o banco"
[ -n "$(ls "$state/backups")" ] || fail "purge apagou as cópias"
apt-get install -y -q "$deb" >/tmp/apt.log 2>&1 || { cat /tmp/apt.log; fail "instalação após purge"; }
expect disabled systemctl is-enabled kov_appserver.service
echo "tudo conferido"
