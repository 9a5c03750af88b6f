# What the accessibility walks share: waiting for what the bus says, finding a program and a node
# on it. Imported by scripts/accesibilidad.py and scripts/accesibilidad_comprovador.py.
import sys, time, pyatspi

def wait(pred, what, timeout=60):
    t0 = time.time()
    while time.time() - t0 < timeout:
        try:
            r = pred()
        except Exception:
            r = None
        if r: return r
        time.sleep(0.2)
    sys.exit("timed out waiting for " + what)

# The program on the bus whose name holds `name`.
def app(name):
    d = pyatspi.Registry.getDesktop(0)
    for i in range(d.childCount):
        a = d.getChildAtIndex(i)
        if a and a.name and name in a.name: return a
    return None

# The first node under `root` that `pred` takes, depth first.
def find(root, pred, depth=0):
    if root is None or depth > 60: return None
    try:
        if pred(root): return root
        n = root.childCount
    except Exception:
        return None
    for i in range(n):
        try: c = root.getChildAtIndex(i)
        except Exception: continue
        r = find(c, pred, depth + 1)
        if r: return r
    return None
