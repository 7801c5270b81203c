// R917 DIP-switch page through its real dialog: not built yet.
