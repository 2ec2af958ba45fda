#!/usr/bin/env python3
# Each sort button turns a freshly built cloud into the diagonal, with the buttons held off.
import harness

COUNT = 20
# Counts long enough a sort to be seen running: the timed pauses take 5 ms an exchange, while
# the exchange sort's short pause gets through tens of thousands of exchanges a second.
LONG_COUNT = 159
LONG_COUNTS = {"btnAustausch": 650}


def check_sort(app, checks, caption, button, count):
    built = app.build(count)
    points = built.yellow_points(app.surface(built))
    if not checks.check(f"{caption}, {count}: starts from an unsorted set",
                        not harness.value_set_problem(points, count)
                        and points != harness.diagonal(count)):
        return
    shot = app.press(button)
    app.screenshot(f"{button}-{count}")
    points = shot.yellow_points(app.surface(shot))
    missing, extra = harness.diagonal(count) - points, points - harness.diagonal(count)
    checks.check(f"{caption}, {count}: the points lie on the diagonal (0, 0)..({count}, {count})",
                 not missing and not extra,
                 f"missing {sorted(missing)[:5]}, extra {sorted(extra)[:5]}")


def check_buttons_held(app, checks, caption, button, count):
    app.build(count)
    app.click(button)
    # The first frames may still show the moment before the click was handled.
    running, held = app.watch(lambda shot: not any(app.buttons_enabled(shot).values()), 1.0)
    app.screenshot(f"{button}-running")
    enabled = [name for name, on in app.buttons_enabled(running).items() if on]
    checks.check(f"{caption}, {count}: all command buttons are disabled while it runs", held,
                 f"enabled: {enabled}")
    done = app.wait_settled(changed_from=running)
    checks.check(f"{caption}, {count}: ends on the diagonal with the buttons enabled",
                 done.yellow_points(app.surface(done)) == harness.diagonal(count))


def long_count(button):
    return LONG_COUNTS.get(button, LONG_COUNT)


def test(binary, checks):
    with harness.App(binary, "sort") as app:
        for caption, button in app.sorts:
            check_sort(app, checks, caption, button, COUNT)
        for caption, button in sorted(app.sorts, key=lambda sort: long_count(sort[1])):
            check_buttons_held(app, checks, caption, button, long_count(button))


if __name__ == "__main__":
    raise SystemExit(harness.run(test))
