#!/usr/bin/env bash
# Gathers the statement texts the tests and the forms send (procedure calls and
# plain statements) into the fuzz run's seeds, one a line. A statement is taken
# whole: the literals joined to it with "+" and the %1.. of its .arg() get a
# value of their kind in place of what the program joins in (a text, a date or
# a number), and a statement's head kept in a table is also closed with one; a
# template whose procedure or parameter names are joined in is left out, as
# nothing here can name them.
#   scripts/semillas-fuzz.sh OUTPUT_FILE
set -euo pipefail
SALIDA=$(realpath -m "$1")
cd "$(dirname "$0")/.."
python3 - > "$SALIDA.tmp" <<'PYTHON'
import os, re, sys

INICIO = re.compile(r"(Exec|EXEC|exec|SELECT|Select|select|UPDATE|Update|update) ")
ENVOLTURAS = ("QStringLiteral", "QLatin1String", "QString::fromUtf8", "QString", "QLatin1StringView")
FECHA = re.compile(r"fecha|desde|hasta|inicial|final|corte", re.I)


def literal(s, i):
    """The C++ string literal at s[i] ("..." with u8/u/L prefix): (text, end) or None."""
    m = re.compile(r"(?:u8|u|L)?\"").match(s, i)
    if not m:
        return None
    j, texto = m.end(), []
    while j < len(s) and s[j] != "\"":
        if s[j] == "\\" and j + 1 < len(s):
            c = s[j + 1]
            texto.append({"n": " ", "t": " ", "\"": "\"", "\\": "\\", "'": "'"}.get(c, c))
            j += 2
        elif s[j] == "\n":
            return None
        else:
            texto.append(s[j])
            j += 1
    return ("".join(texto), j + 1) if j < len(s) else None


def blancos(s, i):
    while True:
        m = re.compile(r"\s+|//[^\n]*|/\*.*?\*/", re.S).match(s, i)
        if not m or m.end() == i:
            return i
        i = m.end()


def operando_literal(s, i):
    """A literal, maybe wrapped (QStringLiteral("...")), with adjacent literals joined."""
    for w in ENVOLTURAS:
        if s.startswith(w, i):
            j = blancos(s, i + len(w))
            if j < len(s) and s[j] == "(":
                r = literales(s, blancos(s, j + 1))
                if r:
                    k = blancos(s, r[1])
                    if k < len(s) and s[k] == ")":
                        return r[0], k + 1
            return None
    return literales(s, i)


def literales(s, i):
    r = literal(s, i)
    if not r:
        return None
    texto, j = r
    while True:
        k = blancos(s, j)
        r = literal(s, k)
        if not r:
            return texto, j
        texto, j = texto + r[0], r[1]


def expresion(s, i):
    """The end of a non-literal operand: names, calls, members, indexes."""
    j, hondo = i, 0
    while j < len(s):
        c = s[j]
        if c in "([{":
            hondo += 1
        elif c in ")]}":
            if hondo == 0:
                break
            hondo -= 1
        elif c == "\"":
            r = literal(s, j)
            if not r:
                return None
            j = r[1]
            continue
        elif hondo == 0 and (c in "+;,?:" or s.startswith("<<", j)):
            break
        j += 1
    return j if j > i else None


def abierto(texto):
    """Whether the text ends inside a quoted value."""
    return texto.replace("''", "").count("'") % 2 == 1


def valor(texto):
    """What stands in for a joined value at the end of the text."""
    if abierto(texto):
        nombre = re.search(r"@(\w+)\s*=\s*'$", texto)
        if nombre:
            return "2026-01-31" if FECHA.search(nombre.group(1)) else "1"
        return "2026" if texto.endswith("-") else "1"
    return "1" if re.search(r"[=(,]\s*$", texto) else ""


def argumentos(texto):
    """The %1..%9 of an .arg() template, each by its kind; None when a name is joined in."""
    partes, fin = [], 0
    for m in re.finditer(r"%(\d)", texto):
        antes = texto[:m.start()]
        if re.search(r"(@|(?:Exec|EXEC|exec)\s+)$", antes):
            return None
        partes.append(texto[fin:m.start()])
        partes.append(valor("".join(partes)) or "1")
        fin = m.end()
    return "".join(partes) + texto[fin:]


def sentencias(s):
    i = 0
    while True:
        i = s.find("\"", i)
        if i < 0:
            return
        r = literales(s, i)
        if not r:
            i += 1
            continue
        texto, j = r
        if not INICIO.match(texto):
            i = j
            continue
        plantilla = False
        while True:
            k = blancos(s, j)
            if k < len(s) and s[k] == ")":
                k = blancos(s, k + 1)  # the close of QStringLiteral(
            if s.startswith(".arg(", k):
                plantilla = True
                fin = expresion(s, k + 5)
                if fin is None or s[fin] != ")":
                    break
                j = fin + 1
                continue
            if k < len(s) and s[k] == "+" and not s.startswith("+=", k):
                k = blancos(s, k + 1)
                r = operando_literal(s, k)
                if r:
                    texto, j = texto + r[0], r[1]
                    continue
                fin = expresion(s, k)
                if fin is None:
                    break
                texto += valor(texto)
                j = fin
                continue
            break
        if plantilla or re.search(r"%\d", texto):
            texto = argumentos(texto)
        if texto is not None:
            texto = texto.replace("{Y-1}", "2025").replace("{Y+5}", "2031").replace("{Y}", "2026")
            texto = texto.replace("\n", " ")
            yield texto
            # A statement's head kept in a table, its values joined on elsewhere.
            resto = valor(texto)
            if resto:
                yield texto + resto + ("'" if abierto(texto) else "")
        i = j


vistas = set()
for raiz in ("tests", "src"):
    for carpeta, _, archivos in os.walk(raiz):
        for nombre in archivos:
            if nombre.endswith((".cpp", ".h")):
                with open(os.path.join(carpeta, nombre), encoding="utf-8") as f:
                    vistas.update(sentencias(f.read()))
sys.stdout.write("".join(t + "\n" for t in sorted(vistas) if t.strip()))
PYTHON
mv "$SALIDA.tmp" "$SALIDA"
