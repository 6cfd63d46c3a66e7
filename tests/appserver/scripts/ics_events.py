"""Reads an iCalendar text on stdin with the icalendar package and prints its calendar name and
events as JSON: {"name": ..., "events": [{"uid", "start", "end", "summary", "transp",
"all_day"}]}. Text the package cannot read ends the script with an error."""
import datetime
import json
import sys

from icalendar import Calendar

calendar = Calendar.from_ical(sys.stdin.buffer.read())
events = []
for event in calendar.walk("VEVENT"):
    start = event.decoded("DTSTART")
    end = event.decoded("DTEND")
    events.append({
        "uid": str(event.get("UID")),
        "start": start.isoformat(),
        "end": end.isoformat(),
        "summary": str(event.get("SUMMARY", "")),
        "transp": str(event.get("TRANSP", "")),
        "all_day": not isinstance(start, datetime.datetime),
    })
json.dump({"name": str(calendar.get("X-WR-CALNAME", "")), "events": events}, sys.stdout)
