#!/usr/bin/python3
# Walks the running program through the desktop accessibility bus (AT-SPI), as a screen reader
# would: opens the application "prova" from the panel, lists the top and the project page tabs and
# presses two of them. Started by scripts/accesibilidad-xvfb.
import os, sys, time, pyatspi
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_comun import wait, app, find

def press(node):
    node.queryAction().doAction(0)

a = wait(lambda: app("ZERIVA"), "the program on the bus")
print("application:", a.name)
# The applications panel: select "prova" and open it.
item = wait(lambda: find(a, lambda n: n.getRoleName() in ("table cell", "tree item", "list item") and n.name == "prova"), "prova in the panel")
print("panel item:", item.getRoleName(), pyatspi.listInterfaces(item))
try:
    ia = item.queryAction()
    names_ = [ia.getName(i) for i in range(ia.nActions)]
    print("item actions:", names_)
except NotImplementedError:
    names_ = []
done = False
t = item.parent
while t is not None and not done:
    if "Selection" in pyatspi.listInterfaces(t):
        t.querySelection().selectChild(item.getIndexInParent()); done = True
    t = t.parent
if not done and names_:
    for i, n in enumerate(names_):
        if n.lower() in ("setfocus", "toggle", "press"): ia.doAction(i); break
obrir = wait(lambda: find(a, lambda n: n.getRoleName() in ("push button",) and n.name == "Obrir"), "Obrir")
press(obrir)
def tablist(pred):
    return find(a, lambda n: n.getRoleName() == "page tab list" and pred(n))
def names(l, only_showing=True):
    r = []
    for i in range(l.childCount):
        c = l.getChildAtIndex(i)
        st = c.getState()
        if c.getRoleName() == "page tab" and (not only_showing or st.contains(pyatspi.STATE_SHOWING) or st.contains(pyatspi.STATE_VISIBLE)):
            r.append(c.name)
    return r
top = wait(lambda: tablist(lambda n: any(n.getChildAtIndex(i).name == "Pressupost Participants" for i in range(n.childCount))), "the form's tabs")
print("top tabs:", names(top))
proj = [top.getChildAtIndex(i) for i in range(top.childCount) if top.getChildAtIndex(i).name == "Projecte"][0]
act = proj.queryAction()
print("actions of Projecte:", [act.getName(i) for i in range(act.nActions)])
act.doAction(0)
sub = wait(lambda: tablist(lambda n: any(n.getChildAtIndex(i).name == "Dades generals" for i in range(n.childCount))), "the project's tabs")
wait(lambda: "Dades generals" in names(sub), "project tabs showing")
print("project tabs:", names(sub))
st = proj.getState()
print("Projecte selected:", st.contains(pyatspi.STATE_SELECTED))
acts = [sub.getChildAtIndex(i) for i in range(sub.childCount) if sub.getChildAtIndex(i).name == "Activitats"][0]
acts.queryAction().doAction(0)
table = wait(lambda: find(a, lambda n: n.getRoleName() == "table" and n.name == "Activitats del projecte" and n.getState().contains(pyatspi.STATE_SHOWING)), "the activities table showing")
print("after pressing Activitats, showing:", table.getRoleName(), "'" + table.name + "'", "; Activitats selected:", acts.getState().contains(pyatspi.STATE_SELECTED))
