"""The bootstrap scene's service objects: the ad SDK and both ad kinds with where ads are shown, the
two analytics SDKs, attribution, the social SDK and the store review with its prompt.

Ad unit ids and app tokens stay empty here: the game takes them from the build settings, so no
identifier of the build is written into authored data.
"""


def bootstrap_objects(obj, comp):
    return [obj("Services", children=[
        obj("Ad SDK", [comp("Mossbank.Galeway.AdSdkController")]),
        obj("Interstitial Ads", [comp("Mossbank.Galeway.InterstitialAdsController")]),
        obj("Rewarded Ads", [comp("Mossbank.Galeway.RewardedAdsController")]),
        # Both kinds load from the start; an interstitial follows every third won level when the next
        # level is asked for.
        obj("Ad Placements", [comp("Mossbank.Galeway.AdPlacements", {"interstitialEveryLevels": 3})]),
        obj("Game Analytics", [comp("Mossbank.Galeway.AnalyticsSdkController")]),
        obj("Publisher Analytics", [comp("Mossbank.Galeway.PellamAnalyticsController"),
                                    comp("Mossbank.Galeway.HidePellamDebugger")]),
        obj("Attribution", [comp("Mossbank.Galeway.AttributionController")]),
        obj("Social SDK", [comp("Mossbank.Galeway.SocialSdkController")]),
        obj("Store Review", [comp("Mossbank.Galeway.ReviewController")]),
    ])]


FONT = {"asset": "fonts/dejavu_sans.json"}


def _rect(anchor_min=(0, 0), anchor_max=(1, 1), size=(0, 0), position=(0, 0)):
    return {"type": "Engine.RectTransform", "fields": {
        "anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "pivot": [0.5, 0.5],
        "anchoredPosition": list(position), "sizeDelta": list(size)}}


def _label(text, size):
    return {"type": "Engine.RichTextLabel", "fields": {
        "text": text, "font": FONT, "fontSize": size, "horizontalAlignment": "Center",
        "verticalAlignment": "Middle", "color": [1, 1, 1, 1], "raycastTarget": False}}


def _image(color, action=None, path=None):
    fields = {"color": color}
    components = [{"type": "Engine.Image", "fields": fields}]
    if action:
        components.append({"type": "Engine.EventTrigger", "fields": {"triggers": [
            {"eventID": "PointerClick", "actions": [{"target": {"ref": path}, "action": action, "argument": ""}]}]}})
    return components


def _canvas(sort_order):
    return [_rect(), {"type": "Engine.Canvas", "fields": {"sortOrder": sort_order}},
            {"type": "Engine.CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                                       "referenceResolution": [540, 960], "matchWidthOrHeight": 0.5}}]


def screen_objects(obj, comp):
    """The full-screen ad with its close button and the store's small review prompt, each shown by a
    ServiceScreen while its service has it up (over everything else: the highest sort orders)."""
    ad = "Service Screens/Ad Screen/Ad"
    prompt = "Service Screens/Review Prompt/Prompt"
    return [obj("Service Screens", children=[
        obj("Ad Screen", [comp("Mossbank.Galeway.ServiceScreen", {"shows": "Ad", "screen": {"ref": ad}})], children=[
            obj("Ad", _canvas(900), active=False, children=[
                obj("Backdrop", [_rect()] + _image([0.08, 0.1, 0.16, 1], "ClickAd", ad + "/Backdrop")),
                obj("Title", [_rect((0.1, 0.45), (0.9, 0.55)), _label("Advertisement", 40)]),
                obj("Note", [_rect((0.1, 0.38), (0.9, 0.44)), _label("It closes by itself in a few seconds.", 20)]),
                obj("Close", [_rect((1, 1), (1, 1), (72, 72), (-52, -52))] +
                    _image([1, 1, 1, 0.25], "CloseAd", ad + "/Close"),
                    children=[obj("Cross", [_rect(), _label("X", 36)])]),
            ]),
        ]),
        obj("Review Prompt", [comp("Tellwick.Kit.Ui.ReviewPrompt"),
                              comp("Mossbank.Galeway.ServiceScreen", {"shows": "ReviewPrompt",
                                                                      "screen": {"ref": prompt}})], children=[
            obj("Prompt", _canvas(800), active=False, children=[
                obj("Panel", [_rect((0.1, 0.4), (0.9, 0.6))] + _image([0.1, 0.12, 0.18, 0.92]), children=[
                    obj("Question", [_rect((0.05, 0.5), (0.95, 0.95)), _label("Enjoying Galeway?", 32)]),
                    obj("Stars", [_rect((0.05, 0.1), (0.95, 0.5)), _label("Rate it in the store", 24)]),
                ]),
            ]),
        ]),
    ])]
