"""Shared helpers of the content generator: node builders, the file writer, the type filter."""
import json
import os
import subprocess

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")


def r(v):
    """Rounds floats so the files stay readable."""
    if isinstance(v, float):
        v = round(v, 3)
        return int(v) if v == int(v) else v
    if isinstance(v, (list, tuple)):
        return [r(x) for x in v]
    if isinstance(v, dict):
        return {k: r(x) for k, x in v.items()}
    return v


def comp(type_name, **fields):
    c = {"type": type_name}
    if fields:
        c["fields"] = r(fields)
    return c


def node(name, pos=None, rot=None, scale=None, comps=None, children=None, tag=None, active=None):
    n = {"name": name}
    if tag:
        n["tag"] = tag
    if active is not None:
        n["active"] = active
    if pos is not None and any(p != 0 for p in pos):
        n["position"] = r(list(pos))
    if rot is not None and any(p != 0 for p in rot):
        n["rotation"] = r(list(rot))
    if scale is not None:
        n["scale"] = r(scale if not isinstance(scale, (list, tuple)) else list(scale))
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def mesh(mesh_name, material):
    return comp("MeshRenderer", mesh=mesh_name, materials=["material:" + material])


def shape(name, mesh_name, material, pos, scale, rot=None, collider=False, **kw):
    """A visible primitive, optionally solid (a box collider of the same size)."""
    comps = [mesh(mesh_name, material)]
    if collider:
        comps.insert(0, comp("BoxCollider"))
    return node(name, pos=pos, rot=rot, scale=scale, comps=comps, **kw)


# ---- writing ----

def _compact(v):
    return json.dumps(v, separators=(", ", ": "), ensure_ascii=False)


def fmt(v, indent=0, width=120):
    """2-space JSON where any value that fits on its line is written on one line."""
    pad = "  " * indent
    one = _compact(v)
    if len(pad) + len(one) <= width or not isinstance(v, (dict, list)) or not v:
        return one
    inner = "  " * (indent + 1)
    if isinstance(v, list) and all(not isinstance(x, (dict, list)) for x in v):
        # Long lists of plain values (paths, numbers) fill their lines instead of one per line.
        lines, line = [], ""
        for x in v:
            item = _compact(x)
            if line and len(inner) + len(line) + len(item) + 2 > width:
                lines.append(line.rstrip())
                line = ""
            line += item + ", "
        lines.append(line.rstrip(", "))
        return "[\n" + ",\n".join(inner + ln.rstrip(",") for ln in lines) + "\n" + pad + "]"
    if isinstance(v, list):
        items = [inner + fmt(x, indent + 1, width) for x in v]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    items = [inner + json.dumps(k) + ": " + fmt(x, indent + 1, width).lstrip() for k, x in v.items()]
    return "{\n" + ",\n".join(items) + "\n" + pad + "}"


def write(rel, data):
    path = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(fmt(r(data)) + "\n")


# ---- the filter for types that are not registered yet ----

class Registry:
    """Asks the real executable which component types and fields exist, so the generated files
    only use what the running game knows (types still being written are left out and listed)."""

    def __init__(self, exe):
        self.exe = exe
        self.types = {}
        self.missing = set()

    def probe(self, wanted):
        """wanted: {type: set(fields)}"""
        lines, keys = [], []
        for i, (t, fields) in enumerate(sorted(wanted.items())):
            obj = "Probe%d" % i
            lines.append({"cmd": "create", "name": obj, "active": False})
            lines.append({"cmd": "add", "path": "/" + obj, "component": t})
            keys.append((t, None))
            keys.append((t, "add"))
            for f in sorted(fields):
                lines.append({"cmd": "get", "path": "/" + obj, "component": t, "field": f})
                keys.append((t, f))
        lines.append({"cmd": "quit"})
        text = "\n".join(json.dumps(x) for x in lines) + "\n"
        out = subprocess.run([self.exe, "--headless", "--drive", "--scene", "Sample"], input=text,
                             capture_output=True, text=True, timeout=120).stdout.splitlines()
        answers = [json.loads(x) for x in out if x.startswith("{")]
        for (t, f), a in zip(keys, answers):
            if f is None:
                continue
            if f == "add":
                self.types[t] = set() if a.get("ok") else None
                if not a.get("ok"):
                    self.missing.add(t)
            elif self.types.get(t) is not None and a.get("ok"):
                self.types[t].add(f)
            elif self.types.get(t) is not None:
                self.missing.add(t + "." + f)

    def has(self, t):
        return self.types.get(t) is not None


def collect(tree, wanted):
    """Every component type used in `tree` with the fields it sets."""
    if isinstance(tree, dict):
        for k, v in tree.items():
            if k == "components" and isinstance(v, list):
                for c in v:
                    wanted.setdefault(c["type"], set()).update(c.get("fields", {}).keys())
            collect(v, wanted)
    elif isinstance(tree, list):
        for v in tree:
            collect(v, wanted)


def strip(tree, reg):
    """Drops components of unknown types and fields the type does not register."""
    if isinstance(tree, dict):
        out = {}
        for k, v in tree.items():
            if k == "components" and isinstance(v, list):
                kept = []
                for c in v:
                    if not reg.has(c["type"]):
                        continue
                    c = dict(c)
                    if "fields" in c:
                        c["fields"] = {f: strip(x, reg) for f, x in c["fields"].items() if f in reg.types[c["type"]]}
                        if not c["fields"]:
                            del c["fields"]
                    kept.append(c)
                out[k] = kept
            else:
                out[k] = strip(v, reg)
        return out
    if isinstance(tree, list):
        return [strip(x, reg) for x in tree]
    return tree
