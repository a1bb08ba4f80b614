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
