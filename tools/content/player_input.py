"""The player's controls, carried by the player racer templates: a full-screen drag area on a canvas of
its own (drawn below the views, so their buttons take the taps they cover), driven either by drag
steering or by an on-screen joystick."""

# Canvas units of the input canvas: portrait, scaled to the window's width.
REFERENCE_RESOLUTION = [1080, 1920]
# Steering per canvas unit a frame: a finger crossing the screen in about a second steers fully.
DRAG_MULTIPLIER = 0.05
JOYSTICK_RADIUS = 160
INPUT_SORT_ORDER = -10
INVISIBLE = "#FFFFFF00"


def _rect(anchor_min, anchor_max, size=(0, 0), position=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "Engine.RectTransform", "fields": {
        "anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "pivot": list(pivot),
        "anchoredPosition": list(position), "sizeDelta": list(size)}}


def _canvas(children):
    return {"name": "Input Canvas", "components": [
        _rect((0, 0), (1, 1)),
        {"type": "Engine.Canvas", "fields": {"sortOrder": INPUT_SORT_ORDER}},
        {"type": "Engine.CanvasScaler", "fields": {
            "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": REFERENCE_RESOLUTION,
            "matchWidthOrHeight": 0}},
        {"type": "Tellwick.Kit.Ui.CanvasHelper"}], "children": children}


def _drag_area():
    return {"name": "Drag Area", "components": [
        _rect((0, 0), (1, 1)),
        {"type": "Engine.Image", "fields": {"color": INVISIBLE, "raycastTarget": True}},
        {"type": "Tellwick.Kit.Ui.UiElement"}]}


def drag_controls(root):
    """The drag steering: a component for the racer's root and the canvas object to add under it."""
    driver = {"type": "Mossbank.Galeway.PlayerDragInput", "fields": {
        "multiplier": DRAG_MULTIPLIER,
        "dragInput": {"ref": root + "/Input Canvas/Drag Area", "component": "Tellwick.Kit.Ui.UiElement"}}}
    return driver, _canvas([_drag_area()])


def joystick_controls(root):
    """The joystick steering: the drag area drives a floating joystick whose base and knob show while
    the finger drags."""
    area = _drag_area()
    stick = {"name": "Joystick", "components": [
        _rect((0, 0), (1, 1)),
        {"type": "Tellwick.Kit.Ui.UiJoystickController", "fields": {
            "triggerSource": {"ref": root + "/Input Canvas/Drag Area", "component": "Tellwick.Kit.Ui.UiElement"},
            "radius": JOYSTICK_RADIUS,
            "cursor": {"ref": root + "/Input Canvas/Joystick/Base", "component": "Engine.RectTransform"},
            "pointer": {"ref": root + "/Input Canvas/Joystick/Base/Knob", "component": "Engine.RectTransform"}}}],
        "children": [{"name": "Base", "components": [
            _rect((0, 0), (0, 0), size=(2 * JOYSTICK_RADIUS, 2 * JOYSTICK_RADIUS)),
            {"type": "Engine.Image", "fields": {"color": "#FFFFFF40", "raycastTarget": False}}],
            "children": [{"name": "Knob", "components": [
                _rect((0.5, 0.5), (0.5, 0.5), size=(JOYSTICK_RADIUS, JOYSTICK_RADIUS)),
                {"type": "Engine.Image", "fields": {"color": "#FFFFFFA0", "raycastTarget": False}}]}]}]}
    driver = {"type": "Mossbank.Galeway.PlayerJoystickInput", "fields": {
        "joystick": {"ref": root + "/Input Canvas/Joystick", "component": "Tellwick.Kit.Ui.UiJoystickController"}}}
    return driver, _canvas([area, stick])

