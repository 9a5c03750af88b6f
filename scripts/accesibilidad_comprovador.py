#!/usr/bin/python3
# Reads the checker's result list through the desktop accessibility bus (AT-SPI), as a screen
# reader would: the configuration centre's "Comprovar configuració" starts the checker against the
# agency double; every heading and result line is printed with its role, text and description
# (what its icon says); Escape then closes the checker. Started by scripts/accesibilidad-comprovador.
import os, subprocess, sys, time, pyatspi
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_comun import wait, app, find

def button(root, name):
    return find(root, lambda n: n.getRoleName() == "push button" and n.name == name)

def press(node):
    # A button that opens a modal window answers only once that window closes: the press is not
    # waited for.
    pyatspi.setTimeout(1000, 15000)
    try:
        node.queryAction().doAction(0)
    except Exception:
        pass
    pyatspi.setTimeout(25000, 15000)

programa = wait(lambda: app("ZERIVA"), "the program on the bus")
press(wait(lambda: button(programa, "Configuració"), "Configuració"))
press(wait(lambda: button(programa, "Comprovar configuració"), "Comprovar configuració"))
vigrel = wait(lambda: app("Vigrel"), "the checker on the bus")
print("checker:", vigrel.name)
wait(lambda: button(vigrel, "Tancar"), "the end of the run (Tancar)", timeout=120)
lista = wait(lambda: find(vigrel, lambda n: n.getRoleName() == "list" and n.name == "Resultats de la comprovació"),
             "the result list")
print("list:", lista.getRoleName(), repr(lista.name), "items:", lista.childCount)
lineas = []
for i in range(lista.childCount):
    c = lista.getChildAtIndex(i)
    lineas.append((c.getRoleName(), c.name, c.description))
    print("  %-9s %-8s %s" % (c.getRoleName(), c.description or "-", c.name))
esperadas = [("heading", "Connexió a internet", ""), ("list item", "Accés a internet", "Correcte")]
for e in esperadas:
    if e not in lineas: sys.exit("missing: %r" % (e,))
for servicio in ("Obtenir codi OXALU", "Presentar Sol·licitud"):
    if ("list item", "Accés a URL " + servicio, "Correcte") not in lineas: sys.exit("missing service line " + servicio)
# Escape to the checker's window closes it once the run has ended.
ventanas = subprocess.run(["xdotool", "search", "--name", "Revisió del sistema"], capture_output=True, text=True).stdout.split()
if not ventanas: sys.exit("the checker's window was not found")
subprocess.run(["xdotool", "windowfocus", "--sync", ventanas[0], "key", "Escape"], check=True)
wait(lambda: app("Vigrel") is None, "the checker to close after Escape", timeout=20)
print("Escape closed the checker")
