"""The game's screens: the splash and loading views of the bootstrap scene, the race views of every level
scene (start, play, completed, fail), the standings row template and the localization table.

Screens are laid out for the portrait reference resolution 1080 x 1920; each canvas's scaler matches
width and height halfway, so a landscape window (1280 x 720 shows 1920 x 1080 canvas units) keeps
everything inside the 1080 x 1080 middle square or anchored to an edge.

Every shown text is a phrase of the localization table (TEXTS), in English and German.
"""

REFERENCE = [1080, 1920]
# Eight rows, the title and the button fit the 1080 canvas units of a landscape window's height.
ROW_HEIGHT = 72
ATLAS = "ui/ui_atlas.json"

WHITE = [1, 1, 1, 1]
INK = [0.09, 0.11, 0.16, 1]
SHADE = [0.05, 0.07, 0.12, 0.55]  # panels over the 3D picture
ORANGE = [1.0, 0.55, 0.13, 1]  # the player's colour
GOLD = [1.0, 0.78, 0.18, 1]
GREEN = [0.3, 0.72, 0.35, 1]
RED = [0.86, 0.3, 0.27, 1]
ROW = [1, 1, 1, 0.92]
SKY = [0.35, 0.72, 0.94, 1]

# key, English, German. Formats keep "{0}" where the number goes.
TEXTS = [
    ("title", "GALEWAY", "GALEWAY"),
    ("tagline", "Run. Glide. Win.", "Laufen. Gleiten. Siegen."),
    ("loading", "Loading", "Lädt"),
    ("tap_to_run", "Hold to run", "Halten zum Laufen"),
    ("drag_to_steer", "Drag to steer", "Ziehen zum Lenken"),
    ("level_number", "Level {0}", "Level {0}"),
    ("speed", "{0}m/s", "{0} m/s"),
    ("air_time", "{0}s", "{0} s"),
    ("ordinal_st", "{0}st", "{0}."),
    ("ordinal_nd", "{0}nd", "{0}."),
    ("ordinal_rd", "{0}rd", "{0}."),
    ("ordinal_th", "{0}th", "{0}."),
    ("standings_rank", "#{0}", "#{0}"),
    ("standings_points", "{0} <b>RP</b>", "{0} <b>RP</b>"),
    ("you_won", "You won!", "Gewonnen!"),
    ("you_crashed", "You crashed!", "Gestürzt!"),
    ("finished_as", "You finished", "Dein Platz"),
    ("try_again", "So close. Try again!", "Knapp! Versuch es noch mal!"),
    ("continue", "Continue", "Weiter"),
    ("you", "You", "Du"),
]


# ------------------------------------------------------------------------------------------------
# Builders of UI objects in the scene file format

def node(name, rect, components=(), children=(), active=None):
    o = {"name": name, "components": [rect] + list(components)}
    if active is not None:
        o["active"] = active
    if children:
        o["children"] = list(children)
    return o


def rect(anchor_min, anchor_max, size=(0, 0), pos=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "Engine.RectTransform", "fields": {
        "anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "pivot": list(pivot),
        "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def fill_parent(inset=0):
    return rect((0, 0), (1, 1), size=(-2 * inset, -2 * inset))


def at(anchor, size, pos=(0, 0), pivot=None):
    return rect(anchor, anchor, size=size, pos=pos, pivot=pivot if pivot is not None else anchor)


def label(text, size, color=WHITE, h="Center", v="Middle", wrap=False):
    return {"type": "Engine.RichTextLabel", "fields": {
        "text": text, "fontSize": size, "color": color, "horizontalAlignment": h, "verticalAlignment": v,
        "wrap": wrap, "raycastTarget": False}}


def phrase(key):
    """Keeps the label on its object showing the phrase in the configured language."""
    return {"type": "Tellwick.Kit.Core.Ui.VariableTextExtension", "fields": {"text": "{%s}" % key}}


def image(color, sprite=None, sliced=False, raycast=False, extra=None):
    fields = {"color": color, "raycastTarget": raycast}
    if sprite:
        fields["sprite"] = {"atlas": ATLAS, "name": sprite}
        fields["type"] = "Sliced" if sliced else "Simple"
    if extra:
        fields.update(extra)
    return {"type": "Engine.Image", "fields": fields}


def text_node(name, r, key, size, color=WHITE, h="Center", v="Middle", active=None, wrap=False):
    return node(name, r, [label("", size, color, h, v, wrap), phrase(key)], active=active)


def canvas(sort_order):
    return [{"type": "Engine.Canvas", "fields": {"sortOrder": sort_order}},
            {"type": "Engine.CanvasScaler", "fields": {
                "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": REFERENCE, "matchWidthOrHeight": 0.5}}]


def button(name, r, key, color):
    """A big rounded button: the element takes the taps, its label does not."""
    return node(name, r, [image(color, "panel", sliced=True, raycast=True), {"type": "Tellwick.Kit.Ui.UiElement"}],
                children=[text_node("Label", fill_parent(), key, 56)])


def panel(name, r, color=SHADE, children=(), components=()):
    return node(name, r, [image(color, "panel", sliced=True)] + list(components), children=children)


def ref(path, component=None):
    out = {"ref": path}
    if component:
        out["component"] = component
    return out


# ------------------------------------------------------------------------------------------------
# The race views of a level scene, under the object "UI"

def start_view():
    return node("Start View", fill_parent(), [{"type": "Mossbank.Galeway.StartView"}], children=[
        panel("Level Badge", at((0.5, 1), (520, 150), (0, -140)), children=[
            node("Level Number", fill_parent(), [label("", 84)])]),
        node("Hint", at((0.5, 0), (900, 330), (0, 160)), children=[
            panel("Hint Panel", fill_parent(), children=[
                text_node("Run", rect((0, 0.5), (1, 1), size=(-40, 0)), "tap_to_run", 84),
                text_node("Steer", rect((0, 0), (1, 0.5), size=(-40, 0)), "drag_to_steer", 56, GOLD)])]),
    ])


def play_view():
    bar = node("Progress Bar", rect((0, 1), (1, 1), size=(-80, 36), pos=(0, -40), pivot=(0.5, 1)), [
        image([0.05, 0.07, 0.12, 0.45], "panel", sliced=True),
        {"type": "Tellwick.Kit.Ui.SimpleFillProgressBar", "fields": {
            "fill": ref("UI/Play View/Progress Bar/Fill", "Engine.Image")}}], children=[
        node("Fill", fill_parent(6), [image(ORANGE, "white", extra={
            "type": "Filled", "fillMethod": "Horizontal", "fillOrigin": 0, "fillAmount": 0})])])
    return node("Play View", fill_parent(), [{"type": "Mossbank.Galeway.PlayView", "fields": {
        "speedText": ref("UI/Play View/Speed/Value", "Engine.RichTextLabel"),
        "airTimeElement": ref("UI/Play View/Air Time", "Engine.RectTransform"),
        "airTimeText": ref("UI/Play View/Air Time/Value", "Engine.RichTextLabel"),
        "progressElement": ref("UI/Play View/Progress Bar", "Engine.RectTransform"),
        "rankText": ref("UI/Play View/Rank", "Engine.RichTextLabel"),
        "leaderIndicator": ref("UI/Play View/Leader Crown", "Engine.Image")}}], active=False, children=[
        bar,
        node("Rank", at((0, 1), (360, 150), (50, -100)), [label("", 110, WHITE, "Left")], active=False),
        node("Leader Crown", at((0, 1), (120, 120), (330, -115)), [image([1, 1, 1, 0], "crown")]),
        panel("Speed", at((0, 0), (400, 150), (40, 40)), children=[
            node("Value", fill_parent(), [label("", 96)])]),
        panel("Air Time", at((1, 0), (400, 150), (-40, 40)), children=[
            node("Value", fill_parent(), [label("", 96, GOLD)])]),
    ])


def fail_view():
    return node("Fail View", fill_parent(), [{"type": "Mossbank.Galeway.FailView", "fields": {
        "delay": 2.0, "continueButton": ref("UI/Fail View/Panel/FailNextButton", "Tellwick.Kit.Ui.UiElement")}}],
        active=False, children=[
        panel("Panel", at((0.5, 0.5), (900, 820)), children=[
            text_node("Crashed Text", at((0.5, 1), (840, 200), (0, -60)), "you_crashed", 96, RED, active=False),
            node("Ranking Text", at((0.5, 1), (840, 190), (0, -150)), [label("", 150, GOLD)], active=False, children=[
                text_node("Caption", rect((0, 1), (1, 1), size=(0, 100), pivot=(0.5, 0)), "finished_as", 60)]),
            text_node("Message", at((0.5, 0.5), (840, 160), (0, -10)), "try_again", 56, WHITE, wrap=True),
            button("FailNextButton", at((0.5, 0), (640, 180), (0, 60)), "continue", GREEN)])])


def completed_view():
    return node("Completed View", fill_parent(), [{"type": "Mossbank.Galeway.CompletedView", "fields": {
        "continueButton": ref("UI/Completed View/WinNextButton", "Tellwick.Kit.Ui.UiElement"),
        "rankUiItemPool": ref("Standings Row Pool", "Tellwick.Kit.Core.Pool"),
        "rankUiItemParent": ref("UI/Completed View/Standings/Rows", "Engine.RectTransform"),
        "playerColor": ORANGE, "defaultColor": ROW}}], active=False, children=[
        text_node("Title", at((0.5, 0.5), (1000, 110), (0, 430)), "you_won", 90, GOLD),
        panel("Standings", at((0.5, 0.5), (960, 660), (0, 25)), children=[
            node("Rows", fill_parent(16), [{"type": "Engine.VerticalLayoutGroup", "fields": {
                "spacing": 6, "childAlignment": "UpperCenter", "childControlWidth": True,
                "childControlHeight": True, "childForceExpandWidth": True, "childForceExpandHeight": False}}])],
            ),
        button("WinNextButton", at((0.5, 0.5), (640, 160), (0, -405)), "continue", GREEN),
    ])


def level_ui():
    """The object "UI" of a level scene and the pool of standings rows beside it."""
    ui = node("UI", fill_parent(), canvas(0), children=[start_view(), play_view(), fail_view(), completed_view()])
    pool = {"name": "Standings Row Pool", "components": [
        {"type": "Tellwick.Kit.Core.Pool", "fields": {"template": {"asset": "templates/ui/ranking_row.json"}}}]}
    return [ui, pool]


# Paths the level manager and the failed state reach into.
LEVEL_MANAGER_FIELDS = {
    "startView": ref("UI/Start View"), "playView": ref("UI/Play View"),
    "failedView": ref("UI/Fail View"), "completedView": ref("UI/Completed View"),
    "rankText": ref("UI/Play View/Rank", "Engine.RichTextLabel"),
    "progressElement": ref("UI/Play View/Progress Bar", "Engine.RectTransform"),
    "progressBar": ref("UI/Play View/Progress Bar", "Tellwick.Kit.Ui.SimpleFillProgressBar"),
    "levelNumberText": ref("UI/Start View/Level Badge/Level Number", "Engine.RichTextLabel"),
    "winNextButton": ref("UI/Completed View/WinNextButton", "Tellwick.Kit.Ui.UiElement"),
    "failNextButton": ref("UI/Fail View/Panel/FailNextButton", "Tellwick.Kit.Ui.UiElement"),
    "failViewRankingText": ref("UI/Fail View/Panel/Ranking Text", "Engine.RichTextLabel"),
    "failViewCrashedText": ref("UI/Fail View/Panel/Crashed Text", "Engine.RichTextLabel"),
    "enableOnPlay": [ref("UI/Play View/Progress Bar")],
    "disableOnPlay": [ref("UI/Start View/Hint")],
    "enableOnWin": [ref("UI/Completed View/Standings")],
    "disableOnWin": [ref("UI/Play View/Rank")],
}

FAILED_STATE_FIELDS = {
    "elementsToDisable": [ref("UI/Play View")],
    "elementsToEnable": [ref("UI/Fail View")],
    "failViewRankingText": ref("UI/Fail View/Panel/Ranking Text", "Engine.RichTextLabel"),
    "failViewCrashedText": ref("UI/Fail View/Panel/Crashed Text", "Engine.RichTextLabel"),
}


def ranking_row():
    """The template of one standings row: place, name and points over a rounded background."""
    root = node("Ranking Row", rect((0, 1), (1, 1), size=(0, ROW_HEIGHT), pivot=(0.5, 1)), [
        {"type": "Engine.LayoutElement", "fields": {"preferredHeight": ROW_HEIGHT, "minHeight": ROW_HEIGHT}},
        image(ROW, "panel", sliced=True),
        {"type": "Mossbank.Galeway.RankingUiItem", "fields": {
            "rankingText": ref("Ranking Row/Rank", "Engine.RichTextLabel"),
            "nameText": ref("Ranking Row/Name", "Engine.RichTextLabel"),
            "pointsText": ref("Ranking Row/Points", "Engine.RichTextLabel"),
            "bgImage": ref("Ranking Row", "Engine.Image")}}], children=[
        node("Rank", rect((0, 0), (0.18, 1), size=(-20, 0)), [label("", 46, INK, "Center")]),
        node("Name", rect((0.18, 0), (0.66, 1), size=(-10, 0)), [label("", 46, INK, "Left")]),
        node("Points", rect((0.66, 0), (1, 1), size=(-40, 0)), [label("", 46, INK, "Right")]),
    ])
    return root


# ------------------------------------------------------------------------------------------------
# Bootstrap screens

def splash_screen(extra_components):
    """The splash: the title grows in, the tagline fades in under it, over the sky colour."""
    return node("Splash Screen", fill_parent(), canvas(100) + [image(SKY)] + extra_components + [
        {"type": "Mossbank.Galeway.SplashTitleMotion", "fields": {
            "sequence": ref("Splash Screen", "Mossbank.Galeway.SplashSequence"),
            "title": ref("Splash Screen/Logo", "Engine.RectTransform"),
            "tagline": ref("Splash Screen/Studio Name", "Engine.RichTextLabel")}}], children=[
        node("Logo", at((0.5, 0.5), (1000, 260), (0, 120)), children=[
            text_node("Shadow", rect((0, 0), (1, 1), pos=(8, -8)), "title", 190, [0.1, 0.3, 0.5, 0.5]),
            text_node("Title", fill_parent(), "title", 190, WHITE)]),
        text_node("Studio Name", at((0.5, 0.5), (1000, 120), (0, -60)), "tagline", 64, INK),
    ])


def loading_view():
    """Shown while a level loads; its bar follows the load of the level's scene and its setup."""
    return node("Loading View", fill_parent(), canvas(90) + [
        image(SKY, raycast=True), {"type": "Tellwick.Kit.Ui.Views.LoadingView"},
        {"type": "Mossbank.Galeway.LoadingProgress", "fields": {
            "bar": ref("Loading View/Spinner", "Tellwick.Kit.Ui.SimpleFillProgressBar")}}], active=False, children=[
        text_node("Tip", at((0.5, 0.5), (900, 140), (0, 90)), "loading", 84, WHITE),
        node("Spinner", at((0.5, 0.5), (800, 48), (0, -40)), [
            image([0.05, 0.07, 0.12, 0.35], "panel", sliced=True),
            {"type": "Tellwick.Kit.Ui.SimpleFillProgressBar", "fields": {
                "fill": ref("Loading View/Spinner/Fill", "Engine.Image")}}], children=[
            node("Fill", fill_parent(8), [image(ORANGE, "white", extra={
                "type": "Filled", "fillMethod": "Horizontal", "fillOrigin": 0, "fillAmount": 0})])]),
    ])


def localization_csv():
    """The table as the delimited text the kit imports: key, languages, a notes line, the entries."""
    lines = ["key;English;German", "notes;source;translation"]
    for key, english, german in TEXTS:
        lines.append(";".join([key, english, german]))
    return "\n".join(lines)


def localization_items():
    return [{"key": key, "English": english, "German": german} for key, english, german in TEXTS]


def write_screens(write, data_asset):
    """The row template and the localization table (its source text beside the imported asset)."""
    write("templates/ui/ranking_row.json", {"objects": [ranking_row()]})
    write("text/localization.csv", localization_csv())
    write("text/localization.json", data_asset("Tellwick.Kit.Core.LocalizationAsset", "Game Texts", {
        "id": "game_texts", "items": localization_items()}))
