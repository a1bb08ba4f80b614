// Intentionally empty: lets header-only modules build as static libraries.
