#!/usr/bin/env python3
"""Writes the game's SVG art and rig prefabs under content/Resources. The SVGs are the art; this
script is how they are authored, so edit it and run it again rather than editing the files."""
import characters
import effects_items
import game_ui

if __name__ == "__main__":
    characters.build()
    effects_items.build()
    game_ui.build()
