#!/usr/bin/python3
"""Validates kivradoc's JSON of each given project against doc/kivra-project.schema.json.

Usage: validate_json.py SCHEMA KIVRADOC PROJECT.vbp...
Exit 0 when every document is valid, 1 otherwise, 77 (skip) without Debian's python3-jsonschema.
"""
import json
import subprocess
import sys

try:
    import jsonschema
except ImportError:
    print("SKIP: python3-jsonschema is not installed (apt-get install python3-jsonschema)")
    sys.exit(77)


def main():
    if len(sys.argv) < 4:
        print(__doc__)
        return 2
    schema_path, kivradoc, projects = sys.argv[1], sys.argv[2], sys.argv[3:]
    with open(schema_path, encoding="utf-8") as f:
        schema = json.load(f)
    validator_class = jsonschema.validators.validator_for(schema)
    validator_class.check_schema(schema)
    validator = validator_class(schema)
    failures = 0
    for project in projects:
        run = subprocess.run([kivradoc, "json", project], capture_output=True, check=False)
        if run.returncode != 0:
            print(f"FAIL: kivradoc json {project} exited {run.returncode}: {run.stderr.decode(errors='replace')}")
            failures += 1
            continue
        document = json.loads(run.stdout.decode("utf-8"))
        errors = sorted(validator.iter_errors(document), key=lambda e: list(e.path))
        for error in errors[:10]:
            print(f"FAIL: {project}: {'/'.join(str(p) for p in error.path)}: {error.message}")
        failures += bool(errors)
        if not errors:
            print(f"PASS: {project}: {len(document['files'])} files valid")
    return 1 if failures else 0


sys.exit(main())
