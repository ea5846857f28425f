#!/usr/bin/env python3
"""Writes the park scene data: the "Parks" node tree, the manager, camera and light nodes that sit
beside it, the named paths, and the pooled templates (visitor, ring, effects).

Python 3 standard library only. The output is committed; builds and CI never run this script.
Run it from anywhere:  python3 tools/gen_park_scene.py

Coordinates are world units of the engine: left-handed, y up, Euler angles in degrees applied
z, then x, then y. The park is laid out in a frame turned to face the park camera, so the ticket
area sits at the bottom of a portrait screen, the lift climbs on the left to the slide station,
and the slides come down on the right into the pool. Visitors enter each queue just off the
screen's edge nearest its tail: a visitor counts toward the queues from the moment it spawns, so a
long walk in would keep the queues short of visitors who can buy.
"""

import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
RES = os.path.join(ROOT, "resources")

WORLD_COUNT = 7

# The park camera of a phone-shaped screen (the CameraFitProxy placement).
CAMERA_POS = (30.6, 53.04, -71.61)
CAMERA_EULER = (32.031, -25.466, 0.0)
CAMERA_FOV = 47.0
SCREEN_ASPECT = 9.0 / 16.0

SPAWN_POS = (-17.0, 0.0, -90.0)  # where the game puts a new visitor's node before it starts its queue path
STATION_POS = (-16.98, 19.5, 11.95)  # where the visitors seeded at the slide station stand

CHAIR_COUNT = 7
CHAIR_MODELS = 4  # 24 seats over 7 chairs is at most 4 seats on one chair
SLIDE_MODELS = 20
SKINS = 4
QUEUE_PLACES = 11  # the longest queue: 6 places + 5 queue upgrades

# Ornament names per world, slots "0" to "3" (the scene child names).
ORNAMENTS = [
    ["Tree", "Star", "Balloon", "Pool Decoration"],
    ["Tree", "Flag", "Flower", "Pool Decoration"],
    ["Tree", "Snowflake", "Candy", "Pool Decoration"],
    ["Star", "Balloon", "Flag", "Pool Decoration"],
    ["Tree", "Floral", "Mushroom", "Pool Decoration"],
    ["Tree", "Flag", "Cog", "Pool Decoration"],
    ["Tree", "Horseshoes", "Light", "Pool Decoration"],
]

ZIPLINE_WORLD = 1


# ---------------------------------------------------------------------------------------------
# Math


def euler_rotate(euler, v):
    """Rotates v by Euler angles (degrees), z first, then x, then y."""
    x, y, z = (math.radians(a) for a in euler)
    vx, vy, vz = v
    vx, vy = vx * math.cos(z) - vy * math.sin(z), vx * math.sin(z) + vy * math.cos(z)
    vy, vz = vy * math.cos(x) - vz * math.sin(x), vy * math.sin(x) + vz * math.cos(x)
    vx, vz = vx * math.cos(y) + vz * math.sin(y), -vx * math.sin(y) + vz * math.cos(y)
    return (vx, vy, vz)


def add(a, b):
    return tuple(p + q for p, q in zip(a, b))


def sub(a, b):
    return tuple(p - q for p, q in zip(a, b))


def scale(a, s):
    return tuple(p * s for p in a)


def dot(a, b):
    return sum(p * q for p, q in zip(a, b))


def length(a):
    return math.sqrt(dot(a, a))


def lerp(a, b, t):
    return tuple(p + (q - p) * t for p, q in zip(a, b))


def rounded(v, digits=3):
    return [round(c, digits) + 0.0 for c in v]


CAM_RIGHT = euler_rotate(CAMERA_EULER, (1, 0, 0))
CAM_UP = euler_rotate(CAMERA_EULER, (0, 1, 0))
CAM_FORWARD = euler_rotate(CAMERA_EULER, (0, 0, 1))
TAN_HALF_V = math.tan(math.radians(CAMERA_FOV / 2))
TAN_HALF_H = TAN_HALF_V * SCREEN_ASPECT


def project(p):
    """Normalised screen position (-1..1 inside) and depth of a world point."""
    d = sub(p, CAMERA_POS)
    depth = dot(d, CAM_FORWARD)
    return (dot(d, CAM_RIGHT) / depth / TAN_HALF_H, dot(d, CAM_UP) / depth / TAN_HALF_V, depth)


# The layout frame: "a" runs to the right of the screen along the ground, "b" into the screen.
FRAME_YAW = CAMERA_EULER[1]
FRAME_A = euler_rotate((0, FRAME_YAW, 0), (1, 0, 0))
FRAME_B = euler_rotate((0, FRAME_YAW, 0), (0, 0, 1))
# The slide station stands at b = 11 of the frame; the frame's origin is where the view's centre
# meets the ground.
FRAME_ORIGIN = (-5.9, 0.0, 4.93)


def W(a, b, h=0.0):
    """World position of frame coordinates (a, b) at height h."""
    return add(add(FRAME_ORIGIN, scale(FRAME_A, a)), add(scale(FRAME_B, b), (0, h, 0)))


def frame_of(p):
    d = sub(p, FRAME_ORIGIN)
    return (dot(d, FRAME_A), dot(d, FRAME_B))


def heading(frm, to, pitch=True):
    """Euler angles that turn +z from `frm` toward `to` (no roll)."""
    d = sub(to, frm)
    horiz = math.hypot(d[0], d[2])
    yaw = math.degrees(math.atan2(d[0], d[2])) if horiz > 1e-9 else 0.0
    tilt = -math.degrees(math.atan2(d[1], horiz)) if pitch else 0.0
    return (tilt, yaw, 0.0)


# ---------------------------------------------------------------------------------------------
# Paths


def path_points(points, pitch=False, rotations=None):
    out = []
    for i, p in enumerate(points):
        if rotations is not None:
            r = rotations[i]
        elif len(points) == 1:
            r = (0, 0, 0)
        elif i + 1 < len(points):
            r = heading(p, points[i + 1], pitch)
        else:
            r = heading(points[i - 1], p, pitch)
        out.append({"p": rounded(p), "r": rounded(r, 2)})
    return out


# Ticket windows of queues 0, 1, 2 (queue 0 is always open; it is the one nearest the lift).
WINDOW_A = [-6.0, -2.0, 2.0]
WINDOW_B = -20.0
PLACE_SPACING = 1.25


def window_pos(entry):
    return W(WINDOW_A[entry], WINDOW_B)


def figure_hidden(p):
    """True when a visitor standing at p (about 1.2 units to each side and 4.5 up) is wholly off screen."""
    a, b = frame_of(p)
    for side in (-1.2, 0.0, 1.2):
        for h in (0.0, 2.2, 4.5):
            x, y, depth = project(W(a + side, b, h))
            if depth > 0 and abs(x) <= 1.0 and abs(y) <= 1.0:
                return False
    return True


ENTRY_MARGIN = 0.5  # walked beyond the first hidden spot, so no limb peeks in at the edge


def entry_point(tail):
    """The nearest ground point off screen from a queue's tail, looking left, down and between."""
    ta, tb = frame_of(tail)
    best = None
    for degrees in range(90, 275, 5):
        da, db = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
        for step in range(1, 400):
            r = step * 0.25
            if figure_hidden(W(ta + da * r, tb + db * r)):
                if best is None or r < best[0]:
                    best = (r, da, db)
                break
    r, da, db = best
    r += ENTRY_MARGIN
    return W(ta + da * r, tb + db * r)


def queue_path(entry):
    """The entry just off screen, the tail of the queue, then one way point per place; the last is
    the window."""
    a = WINDOW_A[entry]
    tail = W(a - 4.0, WINDOW_B - PLACE_SPACING * QUEUE_PLACES - 3.0)
    pts = [entry_point(tail), tail]
    for place in range(QUEUE_PLACES - 1, -1, -1):
        pts.append(W(a, WINDOW_B - PLACE_SPACING * place))
    return pts


LIFT_BOTTOM = W(-12.0, -12.0, 1.0)
LIFT_TOP = (STATION_POS[0] + 0.4, STATION_POS[1], STATION_POS[2] - 0.6)
LIFT_WAIT = W(-12.0, -14.5)  # where visitors wait for a chair, out of sight beside the boarding point


def enter_path(entry):
    a = WINDOW_A[entry]
    return [W(a, WINDOW_B + 2.5), W(a, WINDOW_B + 5.0), W(-9.0, -15.0), LIFT_WAIT]


def lift_path():
    """An endless loop: way point 0 boards at the bottom, 13 unloads at the top, then the return
    cable beside it comes back down; the last way point sits on way point 0 so the loop closes."""
    up = []
    for i in range(14):
        t = i / 13
        p = lerp(LIFT_BOTTOM, LIFT_TOP, t)
        up.append(add(p, (0, -1.2 * math.sin(math.pi * t), 0)))  # the cable sags between towers
    side = scale(euler_rotate(heading(LIFT_BOTTOM, LIFT_TOP, False), (1, 0, 0)), 2.5)
    down = []
    for i in range(7):
        t = i / 6
        p = lerp(add(LIFT_TOP, side), add(LIFT_BOTTOM, side), t)
        down.append(add(p, (0, -1.0 * math.sin(math.pi * t), 0)))
    return up + down + [LIFT_BOTTOM]


# The pool: a rectangle of the frame at the foot of the slides.
POOL_A = (5.0, 21.0)
POOL_B = (-6.0, 16.0)
SLIDE_TOP = 19.5
SLIDE_LEAVE = 1.2  # height at which a rider leaves the slide and falls into the water
DOOR = W(-4.4, 11.05, SLIDE_TOP)


def slide_tail(leave, design, lane):
    """The last four way points: leave the slide, water surface, swim, exit at the pool side."""
    la, lb = frame_of(leave)
    water = W(min(la + 2.5, POOL_A[1] - 1.0), lb)
    exit_ = W(9.0 + 0.6 * design + 1.5 * lane, POOL_B[0])
    ea, eb = frame_of(exit_)
    swim = W((la + 2.5 + ea) / 2.0, (lb + eb) / 2.0)
    return [leave, water, swim, exit_]


def slide_path(model):
    """Slide model j rides path j + 1. Models 2k and 2k + 1 stand side by side (the second one
    wound outside the first), and the helix gets longer with every pair."""
    design, lane = divmod(model, 2)
    centre = (0.5, 5.0)
    da, db = frame_of(DOOR)
    r0 = math.hypot(da - centre[0], db - centre[1]) + 2.0 * lane
    theta0 = math.atan2(db - centre[1], da - centre[0])
    phi = math.radians(25.0 - 12.0 * (design % 5))
    r1 = (POOL_A[0] + 0.8 - centre[0]) / math.cos(phi) + 2.0 * lane
    extra_turn = design >= 5
    sweep = theta0 - phi + 2.0 * math.pi * extra_turn
    steps = 12 + 2 * design
    pts = []
    for i in range(steps + 1):
        t = i / steps
        theta = theta0 - sweep * t
        r = r0 + (r1 - r0) * t
        # The longer designs wind tighter in the middle, clear of the lift.
        r -= (2.5 if extra_turn else 1.0) * math.sin(math.pi * t)
        h = SLIDE_LEAVE + (SLIDE_TOP - SLIDE_LEAVE) * (1.0 - t) ** 1.25
        pts.append(W(centre[0] + r * math.cos(theta), centre[1] + r * math.sin(theta), h))
    tail = slide_tail(pts[-1], design, lane)
    return pts[:-1] + tail


def zipline_path(model):
    """A cable from the station door to a let-go point over the pool; pairs hang side by side."""
    design, lane = divmod(model, 2)
    start = add(DOOR, scale(FRAME_B, -1.5 * lane))
    let_go = W(POOL_A[0] + 2.0 + 1.1 * design, 12.0 - 1.5 * design - 1.5 * lane, 3.5)
    steps = 8
    pts = []
    for i in range(steps + 1):
        t = i / steps
        p = lerp(start, let_go, t)
        pts.append(add(p, (0, -1.5 * math.sin(math.pi * t), 0)))
    return pts[:-1] + slide_tail(pts[-1], design, lane)


def slide_rotations(points):
    """Riders follow the way points' own rotations: along the slide, level once in the water."""
    rots = []
    n = len(points)
    for i, p in enumerate(points):
        nxt = points[i + 1] if i + 1 < n else None
        if i >= n - 3:
            rots.append(heading(p, nxt, False) if nxt else rots[-1])
        elif nxt is not None:
            rots.append(heading(p, nxt, True))
        else:
            rots.append(rots[-1])
    return rots


def ring_flight_path():
    """The bonus ring's flight across the main screen, in hundreds of reference-canvas units
    (the 1080 x 1920 canvas is 10.8 x 19.2), origin at the lower left. It enters at the left,
    loops over the park, pauses at way points 2, 8, 12 and 15 and leaves at the right (16, 17)."""
    pts = [(-1.0, 14.0), (1.2, 14.6), (2.6, 15.2), (3.8, 14.2), (4.4, 12.8), (5.6, 12.2),
           (7.0, 12.8), (8.2, 14.0), (8.8, 15.4), (7.8, 16.2), (6.2, 16.0), (5.2, 15.0),
           (5.8, 13.8), (7.4, 13.2), (8.6, 12.4), (9.4, 13.0), (11.2, 13.8), (12.4, 14.2)]
    return [(x, y, 0.0) for x, y in pts]


def all_paths():
    paths = []
    for e in range(3):
        paths.append(("Queue%d" % e, path_points(queue_path(e))))
    for e in range(3):
        paths.append(("Enter%d" % e, path_points(enter_path(e))))
    paths.append(("LiftPath", path_points(lift_path())))
    for prefix, build in (("0", slide_path), ("1", zipline_path)):
        for j in range(SLIDE_MODELS):
            pts = build(j)
            paths.append(("%sSlide1_%d" % (prefix, j + 1), path_points(pts, rotations=slide_rotations(pts))))
    paths.append(("Ring", path_points(ring_flight_path())))
    return paths


# ---------------------------------------------------------------------------------------------
# Nodes


def node(name, pos=None, rot=None, scl=None, comps=None, children=None, active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    if pos is not None:
        n["position"] = rounded(pos)
    if rot is not None:
        n["rotation"] = rounded(rot, 3)
    if scl is not None:
        n["scale"] = rounded(scl)
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def mesh(shape, material):
    return {"type": "MeshRenderer", "mesh": shape, "material": material}


def effect():
    return {"type": "ParticleEffect"}


def animator(controller):
    return {"type": "Animator", "controller": controller}


FRAME_ROT = (0.0, FRAME_YAW, 0.0)


def box_in_frame(name, a0, a1, b0, b1, h0, h1):
    """A tap area: a collider box spanning a rectangle of the frame between two heights."""
    centre = W((a0 + a1) / 2, (b0 + b1) / 2, (h0 + h1) / 2)
    return node(name, centre, FRAME_ROT, comps=[{"type": "BoxCollider", "center": [0, 0, 0],
                                                 "size": rounded((a1 - a0, h1 - h0, b1 - b0))}])


def box_along(name, frm, to, width, height):
    """A tap area around a straight run (the lift cable)."""
    centre = lerp(frm, to, 0.5)
    return node(name, centre, heading(frm, to, True),
                comps=[{"type": "BoxCollider", "center": [0, 0, 0],
                        "size": rounded((width, height, length(sub(to, frm)) + 2.0))}])


def chair(index, lift_points):
    start = lift_points[2 * (CHAIR_COUNT - index)]
    models = []
    for seats in range(1, CHAIR_MODELS + 1):
        models.append(node("seat%d" % seats, scl=None, active=False,
                           comps=[mesh("Chair%d" % seats, "Material/lift")],
                           children=[node("Lift%dUpgrade" % seats, (0, 0.5, 0), comps=[effect()], active=False),
                                     node("speedup", (0, -0.4, 0), comps=[effect()])]))
    return node("chair%d" % index, start, comps=[{"type": "PathFollower"}], children=models)


def slide_model(world, model, paths):
    design = model // 2
    path_name = ("1" if world == ZIPLINE_WORLD else "0") + "Slide1_%d" % (model + 1)
    pts = paths[path_name]
    origin = tuple(pts[0]["p"])
    skin_kind = "zipline" if world == ZIPLINE_WORLD else "slide"
    skins = [node("skin%d" % k, comps=[mesh("Path:" + path_name, "Material/%s_skin%d_%d" % (skin_kind, design % 5, k))],
                  active=(k == 0)) for k in range(SKINS)]
    children = [node("skin", children=skins)]
    if world == ZIPLINE_WORLD:
        name = "zipline_%d" % (model + 1)
        children.append(node("handle", comps=[mesh("Handle", "Material/zipline")]))
    else:
        name = "slide%d_%d" % (world % 2 + 1, model + 1)
        splash = tuple(pts[-3]["p"])
        children += [
            node("water", comps=[mesh("Path:" + path_name, "Material/Waterfall_blue")]),
            node("speedup", comps=[{"type": "Light", "intensity": 1.5, "color": [0.55, 0.9, 1.0, 1.0]}], active=False),
            node("spray_waterintopool", sub(splash, origin), comps=[effect()]),
        ]
    return node(name, origin, children=children, active=(model == 0))


# Where each ornament slot puts its three decorations (frame a, b).
ORNAMENT_SPOTS = [
    [(-17.0, -6.0), (-16.0, 2.0), (-19.0, 14.0)],   # slot "0": along the left edge
    [(-10.0, 17.0), (-14.5, 6.0), (-15.5, -2.0)],   # slot "1": beside the lift
    [(6.5, -25.0), (7.5, -20.0), (6.0, -14.0)],     # slot "2": by the ticket windows
    [(9.0, -8.0), (17.0, -8.0), (13.0, 18.0)],      # slot "3": round the pool
]


def ornaments(world):
    out = []
    for slot, name in enumerate(ORNAMENTS[world]):
        shape = name.replace(" ", "")
        items = [node("%s%d" % (shape, i + 1), W(a, b), FRAME_ROT,
                      comps=[mesh(shape, "Material/ornament%d_%d" % (world + 1, slot))], active=False)
                 for i, (a, b) in enumerate(ORNAMENT_SPOTS[slot])]
        out.append(node(name, children=items))
    return out


def to_local(parent_pos, parent_euler, world):
    """Local position below an unscaled parent turned by parent_euler."""
    d = sub(world, parent_pos)
    x, y, z = (math.radians(-a) for a in parent_euler)
    # The inverse turn: y back, then x back, then z back.
    d = (d[0] * math.cos(y) + d[2] * math.sin(y), d[1], -d[0] * math.sin(y) + d[2] * math.cos(y))
    d = (d[0], d[1] * math.cos(x) - d[2] * math.sin(x), d[1] * math.sin(x) + d[2] * math.cos(x))
    d = (d[0] * math.cos(z) - d[1] * math.sin(z), d[0] * math.sin(z) + d[1] * math.cos(z), d[2])
    return d


def ticket_building(world):
    building = W(-2.0, WINDOW_B + 2.0)
    covers = []
    for entry, name in enumerate(["pCube78", "pCube77", "pCube76"]):
        # Level 0 of the ticket office opens one window: covers 1 and 2 are up.
        covers.append(node(name, to_local(building, FRAME_ROT, W(WINDOW_A[entry], WINDOW_B + 0.6, 1.2)), None,
                           (3.2, 2.4, 0.3), comps=[mesh("Box", "Material/cover")], active=entry > 0))
    return node("park", building, FRAME_ROT, comps=[mesh("TicketOffice", "Material/park%d" % (world + 1))],
                children=covers)


def park_world(world, paths, lift_points):
    n = world + 1
    pool_centre = W(sum(POOL_A) / 2, sum(POOL_B) / 2)
    pool_size = (POOL_A[1] - POOL_A[0], 1.0, POOL_B[1] - POOL_B[0])
    env = node("park%d" % n, children=[
        node("ground", W(-2.0, -6.0, -0.05), FRAME_ROT, (48.0, 1.0, 80.0), comps=[mesh("Plane", "Material/ground%d" % n)]),
        node("pool", pool_centre, FRAME_ROT, pool_size, comps=[mesh("Plane", "Material/pool")]),
        node("moneyup", pool_centre, FRAME_ROT, pool_size,
             comps=[mesh("Plane", "Material/pool_gold"), animator("Animation/poolFade")], active=False),
        node("speedup", pool_centre, FRAME_ROT, pool_size, comps=[mesh("Plane", "Material/pool_bright")], active=False),
        ticket_building(world),
    ] + [
        # The lanes the queues stand in, from the screen's edge to their windows.
        node("queue%d" % e, window_pos(e), comps=[mesh("Lane:Queue%d" % e, "Material/queue_lane")]) for e in range(3)
    ] + [
        node("station", W(-7.4, 11.05, 0.0), FRAME_ROT, (6.0, SLIDE_TOP, 6.0), comps=[mesh("Tower", "Material/station")]),
        node("door", DOOR, FRAME_ROT, comps=[mesh("Door", "Material/door"), animator("Animation/door")]),
        node("slidestation%d" % n, STATION_POS, FRAME_ROT,
             comps=[mesh("Station", "Material/station"), animator("Animation/slidestation")], active=False),
        node("liftTowerBottom", lift_points[0], comps=[mesh("LiftWheel", "Material/lift")]),
        node("liftTowerTop", lift_points[13], comps=[mesh("LiftWheel", "Material/lift")]),
    ])
    lift = node("Lift", children=[chair(i, lift_points) for i in range(CHAIR_COUNT)])
    slide = node("Slide", children=[slide_model(world, j, paths) for j in range(SLIDE_MODELS)])

    slide_pts = [tuple(p["p"]) for name, pts in paths.items() if "Slide1_" in name for p in pts[:-3]]
    sa = [frame_of(p)[0] for p in slide_pts]
    sb = [frame_of(p)[1] for p in slide_pts]
    taps = node("TapAreas", children=[
        box_along("ClickArea", lift_points[0], lift_points[13], 6.0, 5.0),
        box_in_frame("QueueArea", WINDOW_A[0] - 5.0, WINDOW_A[2] + 2.5,
                     WINDOW_B - PLACE_SPACING * QUEUE_PLACES - 4.0, WINDOW_B + 1.0, 0.0, 3.0),
        box_in_frame("SlideArea", max(min(sa), -5.5), max(sa), min(sb), max(sb), 1.0, SLIDE_TOP + 1.0),
    ])
    return node("Park%d" % n, active=(world == 0), children=[env, lift, slide, taps] + ornaments(world))


def parks(paths, lift_points):
    return node("Parks", comps=[{"type": "ParkMgr"}],
                children=[park_world(w, paths, lift_points) for w in range(WORLD_COUNT)])


BAR_SIZE = (4.2, 0.8, 1.0)  # world units: a world-space image is as wide and high as its node's scale


def bar(name, pos):
    """A world-space progress bar: a background with a fill and its speed-up look, hidden until used."""
    return node(name, pos, children=[node("Bg", scl=BAR_SIZE, active=False, comps=[{"type": "Image", "sprite": "UI/bar_bg"}], children=[
        node("Filled", comps=[{"type": "Image", "sprite": "UI/bar_fill", "imageType": "filled", "fillMethod": "horizontal", "fillAmount": 0}]),
        node("Bg (2)", comps=[{"type": "Image", "sprite": "UI/bar_speedup"}], active=False),
    ])])


def counter(name, pos, text, icon):
    """A "waiting/capacity" counter with an icon in front saying what is counted."""
    return node(name, pos, comps=[{"type": "Text", "text": text, "fontSize": 40}],
                children=[node("Icon", comps=[{"type": "Image", "sprite": icon}])])


def lift_mgr(lift_points):
    queue_bars = [bar("Queue%d" % e, W(WINDOW_A[e], WINDOW_B + 1.0, 4.5)) for e in range(3)]
    gate = bar("Gate", add(DOOR, (0, 4.6, 0)))  # clear of the door's lintel
    gate["children"][0]["active"] = True  # the gate bar shows the time to the next batch all along
    fireworks = node("FireWork", children=[node("firework%d" % i, W(a, b, 14.0), comps=[effect()])
                                           for i, (a, b) in enumerate([(-8.0, 24.0), (8.0, 20.0), (16.0, 8.0)])])
    return node("LiftMgr", comps=[{"type": "LiftMgr"}], children=queue_bars + [gate, fireworks,
        counter("PersonCount", W(-2.0, WINDOW_B + 2.0, 7.0), "0/6", "UI/counter_people"),
        counter("StationCount", add(STATION_POS, (0, 6.5, 0)), "0/2", "UI/counter_seats"),
    ])


def effect_mgr(lift_points):
    def burst(name, centre):
        return node(name, centre, children=[node("%s%d" % (name, i), off, comps=[effect()])
                                            for i, off in enumerate([(-1.5, 0, 0), (0, 1.0, 0), (1.5, 0, 0)])])
    lift_mid = lerp(lift_points[0], lift_points[13], 0.5)
    return node("EffectMgr", comps=[{"type": "EffectMgr"}], children=[
        burst("liftUpTip", lift_mid),
        burst("pieceUpTip", W(-2.0, WINDOW_B + 2.0, 5.0)),
        node("FX_newUnlock", W(0.0, 0.0, 8.0), children=[node("yellow", comps=[effect()])]),
    ])


def camera():
    return node("Main Camera", CAMERA_POS, CAMERA_EULER, comps=[
        {"type": "Camera", "fieldOfView": CAMERA_FOV, "near": 0.3, "far": 1000.0, "main": True},
        {"type": "CameraFitProxy"},
    ])


def light():
    return node("Directional Light", (0.0, 40.0, 0.0), (50.0, -30.0, 0.0),
                comps=[{"type": "Light", "intensity": 0.8, "color": [1.0, 0.96, 0.88, 1.0]}])


# ---------------------------------------------------------------------------------------------
# Templates


def custom_template():
    glow = node("Particles", (0, 1.0, 0), comps=[effect()])
    caps = [node("cap0%d" % (i + 1), comps=[mesh("Cap", "Material/cap0%d" % (i + 1))], active=False) for i in range(8)]
    head = node("Bip001 Neck", (0, 0.35, 0), children=[node("Bip001 Head", (0, 0.15, 0), children=[
        node("Bip001 HeadNub", (0, 0.3, 0), children=[node("cap", children=caps)])])])
    spine = node("Bip001 Spine", (0, 0.2, 0), children=[
        node("Bip001 L Thigh", (-0.15, -0.2, 0), children=[node("Object001", comps=[mesh("Leg", "Material/people1")])]),
        node("Bip001 R Thigh", (0.15, -0.2, 0), children=[node("Object011", comps=[mesh("Leg", "Material/people1")])]),
        glow,
        node("Bip001 Spine1", (0, 0.2, 0), children=[node("Bip001 Spine2", (0, 0.2, 0), children=[head])]),
    ])
    bip = node("Bip001", children=[node("Bip001 Pelvis", (0, 0.9, 0), children=[
        node("Group20914", comps=[mesh("Body", "Material/people1")]), spine])])
    return node("Custom", comps=[{"type": "CustomerView"}, animator("Animation/people")], children=[
        bip,
        node("spray_slide", (0, 0.1, -0.4), comps=[effect()]),
        node("spray_slide_big", (0, 0.1, -0.6), comps=[effect()]),
        node("SpeedUpFx", (0, 0.2, -0.3), comps=[effect()]),
        node("Trail", (0, 1.2, 0), comps=[mesh("Trail", "Material/trail")], active=False),
    ])


def ring_template():
    # Child 1, the handle, is also where a zipline ride ends in a puff of smoke.
    return node("ring", comps=[{"type": "RingView"}], children=[
        node("Ring", comps=[mesh("Ring", "Material/ring")]),
        node("handle", (0, 2.2, 0), comps=[mesh("Handle", "Material/zipline")]),
    ])


def fx_templates():
    # "Effect_click" and "FX_giftBox" are interface effects, written by hand beside these.
    out = {"smoke": node("smoke", comps=[effect()]),
           "NewOrn": node("NewOrn", comps=[effect()])}
    for i in range(1, 5):
        out["spray_inpool_%d" % i] = node("spray_inpool_%d" % i, comps=[effect()])
    out["money"] = node("money", comps=[effect()], children=[
        node("txtCoin", (0.57, -0.2, -0.24), comps=[{"type": "Text", "text": "+0", "fontSize": 40}], children=[
            node("Canvas", children=[node("Icon", (-0.8, 0, 0), comps=[{"type": "Image", "sprite": "Charicon_small/cap01"}])])])])
    return out


# ---------------------------------------------------------------------------------------------
# Checks and output


def walk(n, parent_pos=(0, 0, 0), parent_euler=()):
    """World positions of every node below and including n."""
    local = tuple(n.get("position", (0, 0, 0)))
    for e in reversed(parent_euler):
        local = euler_rotate(e, local)
    pos = add(parent_pos, local)
    yield n["name"], pos
    for c in n.get("children", []):
        yield from walk(c, pos, parent_euler + (tuple(n.get("rotation", (0, 0, 0))),))


def check_view(paths, tree_roots):
    """Every point a player should see lies inside a 9:16 screen with a small margin."""
    margin = 0.97
    problems = []
    for name, pts in paths.items():
        if name == "Ring":
            continue
        for i, p in enumerate(pts):
            pos = tuple(p["p"])
            if name.startswith("Queue") and i == 0:
                if not figure_hidden(pos):
                    problems.append("%s enters on screen at %s" % (name, pos))
                continue
            x, y, depth = project(pos)
            if depth <= 0 or abs(x) > margin or abs(y) > margin:
                problems.append("%s[%d] at %s -> (%.2f, %.2f)" % (name, i, pos, x, y))
    for root in tree_roots:
        for name, pos in walk(root):
            if name in ("Main Camera", "Directional Light"):
                continue
            x, y, depth = project(pos)
            if depth <= 0 or abs(x) > margin or abs(y) > margin:
                problems.append("node %s at %s -> (%.2f, %.2f)" % (name, rounded(pos), x, y))
    x, y, _ = project(SPAWN_POS)
    if abs(x) <= 1 and abs(y) <= 1:
        problems.append("the spawn point is on screen")
    if problems:
        raise SystemExit("layout out of view:\n  " + "\n  ".join(problems))


def write(relative, data, indent=None):
    path = os.path.join(RES, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=indent, separators=(",", ": ") if indent is not None else (",", ":"),
                  ensure_ascii=False)
        f.write("\n")


def main():
    path_list = all_paths()
    paths = dict(path_list)
    lift_points = [tuple(p["p"]) for p in paths["LiftPath"]]
    parks_root = parks(paths, lift_points)
    lift_root = lift_mgr(lift_points)
    effect_root = effect_mgr(lift_points)
    check_view(paths, [parks_root, lift_root, effect_root])

    # The largest file, read at every start: one value a line keeps its diffs readable, and without
    # indentation the game has half the text to read.
    write("scene/Parks.json", parks_root, indent=0)
    write("scene/LiftMgr.json", lift_root, indent=1)
    write("scene/EffectMgr.json", effect_root, indent=1)
    write("scene/ParkCamera.json", camera(), indent=1)
    write("scene/ParkLight.json", light(), indent=1)
    with open(os.path.join(RES, "scene/ParkPaths.json"), "w", encoding="utf-8") as f:
        # One path per line keeps the diff of a layout change readable.
        f.write('{"paths": [\n')
        f.write(",\n".join(json.dumps({"name": n, "points": p}, separators=(",", ":")) for n, p in path_list))
        f.write("\n]}\n")
    write("Prefab/Custom.json", custom_template(), indent=1)
    write("Prefab/ring.json", ring_template(), indent=1)
    for name, tmpl in fx_templates().items():
        write("Prefab/FX/%s.json" % name, tmpl, indent=1)


if __name__ == "__main__":
    main()
