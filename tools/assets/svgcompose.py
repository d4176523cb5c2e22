"""Expands the asset SVG dialect into plain SVG that rsvg-convert renders.

The dialect adds three things to SVG, all in the namespace urn:pocket-clinic:assets (prefix pc):

  {{name|default}}      in any text of the file: replaced by the parameter `name` (from the manifest
                        line or the including <pc:part>), or by `default` when it is not given.
  {{= expression}}      replaced by the value of an arithmetic expression over the parameters
                        (numbers, + - * / ( ), min, max); defaults come from <pc:param> below.
  <pc:param name="n" default="v"/>
                        declares a parameter's default for the whole file (before expressions use it).
  <pc:part href="f.svg" params="k=v;k2=v2" .../>
                        replaced by a <g> holding the children of f.svg's root (path relative to the
                        including file); every other attribute (transform, opacity, ...) goes onto
                        the <g>. Ids inside the part are prefixed so a part can be used many times
                        (keepids="1" keeps them). A part may be a .py script that prints its SVG.
  <pc:if test="...">    its children are kept when the test is true ("", "0", "false", "no" are
                        false; "a==b" compares two words), dropped otherwise. <pc:unless> is the
                        reverse.

A patient picture is therefore a short file of parts placed on a canvas plus its own details, and
every picture of the same patient draws the same head, hair and clothes.
"""

import itertools
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

SVG = "http://www.w3.org/2000/svg"
XLINK = "http://www.w3.org/1999/xlink"
PC = "urn:pocket-clinic:assets"
ET.register_namespace("", SVG)
ET.register_namespace("xlink", XLINK)

_PARAM = re.compile(r"\{\{\s*([A-Za-z_][A-Za-z0-9_]*)\s*(?:\|([^}]*))?\}\}")
_EXPR = re.compile(r"\{\{=([^}]*)\}\}")
_DECL = re.compile(r'<pc:param\s+name="([A-Za-z_][A-Za-z0-9_]*)"\s+default="([^"]*)"\s*/>')
_SAFE = re.compile(r"^[0-9A-Za-z_+\-*/(). ,=<>!]*$")
_counter = itertools.count()


class ComposeError(ValueError):
    pass


def _number(text):
    v = float(text)
    return ("%.4f" % v).rstrip("0").rstrip(".") if v != int(v) else "%d" % v


def substitute(text, params, where):
    params = dict(params)
    for name, default in _DECL.findall(text):
        params.setdefault(name, default)
    text = _DECL.sub("", text)

    def expr(m):
        src = m.group(1)
        if not _SAFE.match(src) or "__" in src:
            raise ComposeError("%s: expression %r is not plain arithmetic" % (where, src))
        names = {"min": min, "max": max}
        for k, v in params.items():
            try:
                names[k] = float(v)
            except ValueError:
                pass
        try:
            return _number(eval(src, {"__builtins__": {}}, names))  # noqa: S307 (checked above)
        except Exception as exc:  # any fault in a drawing's arithmetic is the drawing's error
            raise ComposeError("%s: cannot evaluate %r: %s" % (where, src, exc)) from None

    def repl(m):
        name, default = m.group(1), m.group(2)
        if name in params:
            return str(params[name])
        if default is None:
            raise ComposeError("%s: parameter %r has no value and no default" % (where, name))
        return default
    return _EXPR.sub(expr, _PARAM.sub(repl, text))


def parse_params(spec):
    params = {}
    for item in (spec or "").split(";"):
        item = item.strip()
        if not item:
            continue
        if "=" not in item:
            raise ComposeError("bad parameter %r (want key=value)" % item)
        k, v = item.split("=", 1)
        params[k.strip()] = v.strip()
    return params


def _truthy(value):
    if "==" in value:
        a, b = value.split("==", 1)
        return a.strip() == b.strip()
    return value.strip().lower() not in ("", "0", "false", "no")


def _load(path, params, stack):
    if path in stack:
        raise ComposeError("part includes itself: %s" % " -> ".join(stack + [path]))
    if path.endswith(".py"):
        text = generate(path, params)
    else:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    text = substitute(text, params, path)
    try:
        root = ET.fromstring(text)
    except ET.ParseError as exc:
        raise ComposeError("%s: %s" % (path, exc)) from None
    _expand(root, os.path.dirname(path), stack + [path])
    return root


def generate(path, params):
    """Runs a Python drawing script; it reads its parameters from PC_PARAMS and prints SVG."""
    env = dict(os.environ, PC_PARAMS=";".join("%s=%s" % kv for kv in sorted(params.items())))
    res = subprocess.run([sys.executable, os.path.abspath(path)], check=True, capture_output=True, text=True,
                         env=env, cwd=os.path.dirname(os.path.abspath(path)))
    return res.stdout


def _prefix_ids(root, prefix):
    ids = {el.get("id") for el in root.iter() if el.get("id")}
    if not ids:
        return
    pattern = re.compile(r"(url\(#|^#)(%s)(\)|$)" % "|".join(re.escape(i) for i in sorted(ids)))
    for el in root.iter():
        for key, value in list(el.attrib.items()):
            if key == "id":
                el.set(key, prefix + value)
            elif "#" in value:
                el.set(key, pattern.sub(lambda m: m.group(1) + prefix + m.group(2) + m.group(3),
                                        value))


def _expand(parent, base, stack):
    i = 0
    while i < len(parent):
        el = parent[i]
        tag = el.tag
        if tag == "{%s}part" % PC:
            href = el.get("href")
            if not href:
                raise ComposeError("%s: <pc:part> without href" % stack[-1])
            part = _load(os.path.join(base, href), parse_params(el.get("params")), stack)
            if el.get("keepids") != "1":
                _prefix_ids(part, "p%d_" % next(_counter))
            g = ET.Element("{%s}g" % SVG)
            for k, v in el.attrib.items():
                if k not in ("href", "params", "keepids"):
                    g.set(k, v)
            g.extend(list(part))
            g.tail = el.tail
            parent[i] = g
            i += 1
        elif tag in ("{%s}if" % PC, "{%s}unless" % PC):
            keep = _truthy(el.get("test", ""))
            if tag.endswith("unless"):
                keep = not keep
            # The kept children take the element's place and are expanded on the next turns.
            parent[i:i + 1] = list(el) if keep else []
        else:
            _expand(el, base, stack)
            i += 1


def compose(path, params=None):
    """Returns the expanded SVG text of the file at path with the given parameters."""
    root = _load(path, dict(params or {}), [])
    for el in list(root.iter()):
        for key in [k for k in el.attrib if k.startswith("{%s}" % PC)]:
            del el.attrib[key]
    return ET.tostring(root, encoding="unicode")


def design_size(svg_text):
    """Returns (width, height) of the root <svg> in design units, read from width/height."""
    root = ET.fromstring(svg_text)
    try:
        return float(root.get("width")), float(root.get("height"))
    except (TypeError, ValueError):
        raise ComposeError("root <svg> needs numeric width and height") from None
